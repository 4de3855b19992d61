// The web page's benchmark: the calculator's site against the bare page
// (bare.html here: the same window in plain HTML and CSS, and a few lines
// of script that price a choice), both served by nginx under the site's own
// server block and opened in Debian's headless Chromium, each load in a
// fresh browser context (nothing cached), in interleaved pairs. For each
// page it takes the medians of
//   - navigation start → the price 125 on screen in the page's font;
//   - navigation start → ready: from the frame the price shows, the item
//     «Пластик» is clicked as soon as it can be, and ready is the frame
//     that shows its price, 400 (a click made before the program runs
//     counts once the program has priced it);
// and it sums the bytes of the files each page loads and of its whole
// folder, as they are and as sent with brotli. Then Lighthouse audits the
// calculator's page, BENCH_LIGHTHOUSE_RUNS times (1) with each of its
// presets (mobile, its default, and desktop), and each run's four category
// scores and every audit short of full marks are printed, with how many
// runs of each preset scored 100 in all four, and how many failed no audit
// but the one the designed window fails on purpose on a desktop (its
// controls are the size the desktop program's are, under 24 pixels).
//   node bench/web/bench.mjs <calculator site>
// Then, in traced pairs (BENCH_TRACED_PAIRS, 7) at full speed and at 4 ×
// CPU throttling, the longest task on the page's main thread from the
// first paint until the program has taken the window over (`running`; the
// bare page, which has no program, until ready), the longest from
// navigation to ready as well, and the times.
// BENCH_WARMUP and BENCH_PAIRS set the number of pairs (3 and 15). Exits
// with 1 when the calculator misses a target: the price on screen within
// 1.1 times the bare page's time, ready within 1.2 times, no task over
// 50 ms at 4 × throttling from the first paint until the program runs, the
// whole site at most 300 KB as it is and 100 KB with brotli. The tests
// never run it. (bench/web/trace.mjs says where the time goes.)

import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { once } from 'node:events';
import { copyFileSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync,
  writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { builtSiteConf, chromium, launch, serve } from '../../tests/web/browser.mjs';
import { probe } from './probe.mjs';

const [calculatorSite] = process.argv.slice(2);
const warmup = Number(process.env.BENCH_WARMUP ?? 3);
const pairs = Number(process.env.BENCH_PAIRS ?? 15);
const targets = { shown: 1.1, ready: 1.2, longestTask: 50, raw: 300 * 1024, brotli: 100 * 1024 };
const here = (name) => fileURLToPath(new URL(name, import.meta.url));

// NAME.HASH.EXT, as the site's build names its files.
const hashedName = /[A-Za-z0-9_-]+\.[0-9a-f]{8,}\.(?:css|js|wasm|woff2|png|svg|txt)\b/g;
const plainName = (name) => name.replace(/\.[0-9a-f]{8,}\./, '.');

// The bare page as a site of its own: its page, style sheet and script
// named as the build names them, the calculator's font and icons beside
// them, and every text file precompressed, as in the calculator's site.
function makeBareSite(site) {
  const folder = mkdtempSync(join(tmpdir(), 'bench-bare-'));
  process.on('exit', () => rmSync(folder, { recursive: true, force: true }));
  const names = new Map();
  for (const [name] of readFileSync(join(site, 'index.html'), 'utf8').matchAll(hashedName)) {
    if (['tahoma.woff2', 'icon.png', 'icon.svg'].includes(plainName(name))) {
      names.set(plainName(name), name);
      for (const suffix of ['', '.br', '.gz']) {
        if (existsSync(join(site, name + suffix))) {
          copyFileSync(join(site, name + suffix), join(folder, name + suffix));
        }
      }
    }
  }
  const fill = (text) => text.replace(/\{\{([^}]+)\}\}/g, (whole, name) => {
    if (!names.has(name)) {
      throw new Error(`bare page: no file for ${whole}`);
    }
    return names.get(name);
  });
  const write = (name, text) => {
    const bytes = Buffer.from(text);
    writeFileSync(join(folder, name), bytes);
    writeFileSync(join(folder, `${name}.br`), brotliCompressSync(bytes,
      { params: { [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY } }));
    writeFileSync(join(folder, `${name}.gz`), gzipSync(bytes, { level: 9 }));
  };
  for (const file of ['bare.css', 'bare.js']) {
    const text = fill(readFileSync(here(file), 'utf8'));
    const hash = createHash('sha256').update(text).digest('hex').slice(0, 10);
    const name = file.replace('.', `.${hash}.`);
    write(name, text);
    names.set(file, name);
  }
  write('index.html', fill(readFileSync(here('bare.html'), 'utf8')));
  return folder;
}

// A file's bytes as it is and as nginx sends it to a browser that takes
// brotli (its .br where there is one).
function sizes(folder, name) {
  const raw = statSync(join(folder, name)).size;
  const br = join(folder, `${name}.br`);
  return { raw, brotli: existsSync(br) ? statSync(br).size : raw };
}
const sum = (list) => list.reduce((total, { raw, brotli }) =>
  ({ raw: total.raw + raw, brotli: total.brotli + brotli }), { raw: 0, brotli: 0 });
const folderBytes = (folder) => sum(readdirSync(folder)
  .filter((name) => !/\.(?:br|gz)$/.test(name)).map((name) => sizes(folder, name)));

// The longest tasks on the page's main thread, in milliseconds, from a
// trace of the load: the renderer's top-level tasks (RunTask) on the
// thread that started the navigation, from navigation start to ready
// (`toReady`), and those that end after the first paint and begin before
// `untilMs` (`afterPaint`): the page on screen, its controls waiting for
// the main thread.
function longestTasks(trace, readyMs, untilMs) {
  const events = JSON.parse(Buffer.from(trace).toString('utf8')).traceEvents;
  const start = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame &&
    /^http:/.test(e.args.data.documentLoaderURL ?? ''));
  if (!start) {
    return { toReady: NaN, afterPaint: NaN };
  }
  const paint = events.find((e) => e.name === 'firstContentfulPaint' && e.pid === start.pid &&
    e.ts >= start.ts);
  const painted = paint ? paint.ts : start.ts;
  let toReady = 0;
  let afterPaint = 0;
  for (const e of events) {
    if (e.name === 'RunTask' && e.ph === 'X' && e.pid === start.pid && e.tid === start.tid) {
      if (e.ts + e.dur >= start.ts && e.ts <= start.ts + readyMs * 1000) {
        toReady = Math.max(toReady, e.dur / 1000);
      }
      if (e.ts + e.dur > painted && e.ts <= start.ts + untilMs * 1000) {
        afterPaint = Math.max(afterPaint, e.dur / 1000);
      }
    }
  }
  return { toReady, afterPaint };
}

// One load of the page at `origin` in a fresh context: its marks, and the
// paths of the files it loaded. With `cpuSlowdown`, the page's CPU is
// throttled that many times (as Lighthouse's mobile preset does) and the
// load traced for its longest task.
async function measure(browser, origin, { cpuSlowdown = 1, traced = false } = {}) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const loaded = new Set();
    page.on('response', (response) => {
      if (response.url().startsWith(`${origin}/`) && response.ok()) {
        loaded.add(new URL(response.url()).pathname.slice(1) || 'index.html');
      }
    });
    await page.goto(process.env.BENCH_BLANK ?? 'about:blank');
    await page.evaluateOnNewDocument(probe);
    if (cpuSlowdown !== 1) {
      const session = await page.createCDPSession();
      await session.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
    }
    if (traced) {
      await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline',
        'blink.user_timing', 'toplevel'] });
    }
    await page.goto(`${origin}/`);
    const marks = await (await page.waitForFunction(
      () => window.benchMarks?.ready && window.benchMarks?.running && window.benchMarks,
      { timeout: 60000 })).jsonValue();
    const longest = traced
      ? longestTasks(await page.tracing.stop(), marks.ready, Math.max(marks.ready, marks.running))
      : undefined;
    return { ...marks, longest, loaded: [...loaded] };
  } finally {
    await context.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Lighthouse's audit of `url` in Debian's Chromium, as its JSON report.
async function lighthouse(url, preset) {
  const report = join(mkdtempSync(join(tmpdir(), 'bench-lighthouse-')), 'report.json');
  const flags = ['--headless=new', '--no-sandbox',
    '"--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"'].join(' ');
  const run = spawn(process.execPath, [here('../../node_modules/lighthouse/cli/index.js'), url,
    ...(preset === 'mobile' ? [] : [`--preset=${preset}`]), '--output=json', `--output-path=${report}`, '--quiet',
    `--chrome-flags=${flags}`], { stdio: 'inherit', env: { ...process.env, CHROME_PATH: chromium } });
  const [code] = await once(run, 'exit');
  if (code !== 0) {
    throw new Error(`lighthouse ended with ${code}`);
  }
  const result = JSON.parse(readFileSync(report, 'utf8'));
  rmSync(join(report, '..'), { recursive: true, force: true });
  return result;
}

const bareSite = makeBareSite(calculatorSite);
const sites = { calculator: calculatorSite, bare: bareSite };
const servers = {
  calculator: await serve(calculatorSite, { nginxConf: builtSiteConf(calculatorSite) }),
  bare: await serve(bareSite),
};
// Frames as fast as they can be made, so that a frame's time is not rounded
// up to the display's next refresh.
const browser = await launch('chromium', ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
const times = { calculator: { shown: [], ready: [], running: [] }, bare: { shown: [], ready: [], running: [] } };
const tracedPairs = Number(process.env.BENCH_TRACED_PAIRS ?? 7);
const tracedTimes = () => ({ longest: [], afterPaint: [], shown: [], ready: [], running: [] });
const traced = {
  calculator: { 1: tracedTimes(), 4: tracedTimes() },
  bare: { 1: tracedTimes(), 4: tracedTimes() },
};
const loaded = {};
const lighthouseRuns = Number(process.env.BENCH_LIGHTHOUSE_RUNS ?? 1);
const audits = { mobile: [], desktop: [] };
try {
  for (let i = 0; i < warmup + pairs; ++i) {
    // Alternate which goes first, so that neither always follows the other.
    const order = i % 2 ? ['bare', 'calculator'] : ['calculator', 'bare'];
    const pair = {};
    for (const name of order) {
      pair[name] = await measure(browser, servers[name].origin);
      // Whatever any load of the page fetched (an icon may come after the
      // price).
      loaded[name] = [...new Set([...(loaded[name] ?? []), ...pair[name].loaded])];
    }
    const label = i < warmup ? `warm-up ${i + 1}` : `pair ${i - warmup + 1}`;
    const show = ({ shown, ready, running }) => `125 at ${shown.toFixed(1)} ms, ready at ${ready.toFixed(1)} ms` +
      (running !== ready ? `, running at ${running.toFixed(1)} ms` : '');
    console.log(`${label}: calculator ${show(pair.calculator)}; bare ${show(pair.bare)}`);
    if (i >= warmup) {
      for (const name of order) {
        times[name].shown.push(pair[name].shown);
        times[name].ready.push(pair[name].ready);
        times[name].running.push(pair[name].running);
      }
    }
  }
  // Traced loads, interleaved as above: the longest main-thread task from
  // navigation to ready, at full speed and at 4 × CPU throttling, and the
  // times at 4 ×.
  for (const cpuSlowdown of [1, 4]) {
    for (let i = 0; i < tracedPairs; ++i) {
      const order = i % 2 ? ['bare', 'calculator'] : ['calculator', 'bare'];
      for (const name of order) {
        const m = await measure(browser, servers[name].origin, { cpuSlowdown, traced: true });
        traced[name][cpuSlowdown].longest.push(m.longest.toReady);
        traced[name][cpuSlowdown].afterPaint.push(m.longest.afterPaint);
        traced[name][cpuSlowdown].shown.push(m.shown);
        traced[name][cpuSlowdown].ready.push(m.ready);
        traced[name][cpuSlowdown].running.push(m.running);
      }
    }
  }
  await browser.close();
  // The presets' runs interleaved too, so that a busy spell of the machine
  // does not fall on one of them only.
  for (let i = 0; i < lighthouseRuns; ++i) {
    for (const preset of Object.keys(audits)) {
      audits[preset].push(await lighthouse(`${servers.calculator.origin}/`, preset));
    }
  }
} finally {
  if (browser.connected) {
    await browser.close();
  }
  for (const server of Object.values(servers)) {
    await server.stop();
  }
}

const result = {};
for (const name of ['calculator', 'bare']) {
  result[name] = {
    shown: median(times[name].shown),
    ready: median(times[name].ready),
    running: median(times[name].running),
    loaded: sum(loaded[name].map((file) => sizes(sites[name], file))),
    site: folderBytes(sites[name]),
  };
}
const ratio = {
  shown: result.calculator.shown / result.bare.shown,
  ready: result.calculator.ready / result.bare.ready,
};
const bytes = ({ raw, brotli }) => `${raw} B (${brotli} B with brotli)`;
for (const name of ['calculator', 'bare']) {
  const r = result[name];
  console.log(`${name}: median 125 on screen ${r.shown.toFixed(1)} ms, ready ${r.ready.toFixed(1)} ms, ` +
    `program running ${r.running.toFixed(1)} ms; ` +
    `loads ${loaded[name].length} files, ${bytes(r.loaded)}; whole site ${bytes(r.site)}`);
}
console.log(`ratios calculator/bare: 125 on screen ${ratio.shown.toFixed(3)} (target ${targets.shown}), ` +
  `ready ${ratio.ready.toFixed(3)} (target ${targets.ready}); ` +
  `loaded bytes ${(result.calculator.loaded.raw / result.bare.loaded.raw).toFixed(2)}, ` +
  `with brotli ${(result.calculator.loaded.brotli / result.bare.loaded.brotli).toFixed(2)}`);

for (const cpuSlowdown of [1, 4]) {
  const line = (name) => {
    const t = traced[name][cpuSlowdown];
    return `${name} longest task from the first paint until running ${median(t.afterPaint).toFixed(1)} ms ` +
      `(worst ${Math.max(...t.afterPaint).toFixed(1)}), from navigation to ready ${median(t.longest).toFixed(1)} ms ` +
      `(worst ${Math.max(...t.longest).toFixed(1)}), 125 ${median(t.shown).toFixed(1)} ms, ` +
      `ready ${median(t.ready).toFixed(1)} ms, running ${median(t.running).toFixed(1)} ms`;
  };
  const c = traced.calculator[cpuSlowdown];
  const b = traced.bare[cpuSlowdown];
  console.log(`traced, CPU ${cpuSlowdown} ×, ${tracedPairs} pairs, medians: ${line('calculator')}; ${line('bare')}; ` +
    `ratios 125 ${(median(c.shown) / median(b.shown)).toFixed(3)}, ready ${(median(c.ready) / median(b.ready)).toFixed(3)}`);
}
const throttledLongest = Math.max(...traced.calculator[4].afterPaint);

const scored = new Set(['binary', 'numeric', 'metricSavings']);
for (const [preset, runs] of Object.entries(audits)) {
  let full = 0;
  let clean = 0;
  const expected = preset === 'desktop' ? ['target-size'] : [];
  runs.forEach((audit, run) => {
    const scores = Object.values(audit.categories);
    full += scores.every((category) => category.score === 1) ? 1 : 0;
    const failing = scores.flatMap((category) => category.auditRefs
      .filter(({ id, weight }) => weight > 0 && audit.audits[id]?.score !== null && audit.audits[id]?.score < 1)
      .map(({ id }) => id));
    clean += failing.every((id) => expected.includes(id)) ? 1 : 0;
    const metric = (id) => audit.audits[id]?.displayValue ?? '-';
    console.log(`Lighthouse ${audit.lighthouseVersion}, ${preset}, run ${run + 1}, ${audit.finalDisplayedUrl}: ` +
      `${scores.map((category) => `${category.title} ${Math.round(category.score * 100)}`).join(', ')}; ` +
      `FCP ${metric('first-contentful-paint')}, TBT ${metric('total-blocking-time')}, ` +
      `main-thread work ${metric('mainthread-work-breakdown')}`);
    for (const category of scores) {
      for (const { id } of category.auditRefs) {
        const a = audit.audits[id];
        if (a && scored.has(a.scoreDisplayMode) && a.score !== null && a.score < 1) {
          console.log(`  ${category.title}: ${id} (${a.title}) score ${a.score}` +
            `${a.displayValue ? `, ${a.displayValue}` : ''}`);
        }
      }
    }
    for (const [id, a] of Object.entries(audit.audits)) {
      if (a.scoreDisplayMode === 'error') {
        console.log(`  could not run ${id}: ${a.errorMessage}`);
      }
    }
  });
  console.log(`Lighthouse ${preset}: 100 in all four categories in ${full} of ${runs.length} runs; ` +
    `no weighed audit failing${expected.length ? ` but ${expected.join(', ')}` : ''} in ${clean} of ${runs.length}`);
}

const missed = [
  [ratio.shown > targets.shown, `125 on screen takes more than ${targets.shown} times the bare page's time`],
  [ratio.ready > targets.ready, `ready takes more than ${targets.ready} times the bare page's time`],
  [throttledLongest > targets.longestTask,
    `a task on the main thread took ${throttledLongest.toFixed(1)} ms at 4 × CPU throttling between the first ` +
      `paint and the program running (target ${targets.longestTask} ms)`],
  [result.calculator.site.raw > targets.raw, `the site is over ${targets.raw} bytes`],
  [result.calculator.site.brotli > targets.brotli, `the site is over ${targets.brotli} bytes with brotli`],
].filter(([miss]) => miss);
for (const [, what] of missed) {
  console.log(`missed: ${what}`);
}
if (missed.length) {
  process.exitCode = 1;
}
