// Where the page's main thread spends its time while it starts: each site
// served by nginx under its own server block, loaded in Debian's headless
// Chromium at a CPU throttling (4 × unless told), traced from navigation
// until the page is ready and its program runs (the benchmark's probe,
// probe.mjs) and a moment after, a few times in fresh contexts, the sites
// in turn. For each load it gives the first paint and the probe's times,
// the longest task from navigation to ready and from the first paint
// until the program runs, and (unless --quiet) every main-thread task
// longer than a threshold, its time split by what ran inside it (the HTML
// parser, a script, the WebAssembly's lazy compiling or instantiation,
// style, layout and the script that forced it, paint) and, from V8's
// sampling profiler (--sample), the functions that took the most in the
// longest task after the first paint. The medians close the report.
//
//   node bench/web/trace.mjs SITE... [--slowdown 4] [--loads 5] [--longer-than 10]
//     [--save trace.json] [--sample] [--functions 25] [--quiet] [--browser-arg ARG]...
//
// --sample turns the profiler on, which slows what it watches (above all
// compiling: each new function is logged), so its times are only shares.
// A WebAssembly module built with its function names (em++
// --profiling-funcs) shows them; the site's own is stripped. --browser-arg
// passes a switch to Chromium (--js-flags=--no-wasm-lazy-compilation, to
// see what compiling on first call costs). The benchmark (bench.mjs)
// reports the figures with their targets; this says why.

import { writeFileSync } from 'node:fs';
import { parseArgs } from 'node:util';
import { builtSiteConf, launch, serve } from '../../tests/web/browser.mjs';
import { probe } from './probe.mjs';

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    slowdown: { type: 'string', default: '4' },
    loads: { type: 'string', default: '5' },
    'longer-than': { type: 'string', default: '10' },
    save: { type: 'string' },
    sample: { type: 'boolean', default: false },
    functions: { type: 'string', default: '25' },
    quiet: { type: 'boolean', default: false },
    'browser-arg': { type: 'string', multiple: true, default: [] },
  },
});
if (positionals.length === 0) {
  process.stderr.write('usage: node bench/web/trace.mjs SITE... [--slowdown N] [--loads N] ' +
    '[--longer-than MS] [--save FILE] [--sample] [--functions N] [--quiet] [--browser-arg ARG]...\n');
  process.exit(2);
}
const slowdown = Number(options.slowdown);
const threshold = Number(options['longer-than']);

// What each traced event is, in a few words; every other event counts as
// its parent's.
function kindOf(e) {
  const data = e.args?.data ?? e.args?.beginData ?? {};
  const file = (url) => (url ?? '').replace(/^.*\//, '').replace(/\.[0-9a-f]{8,}\./, '.');
  switch (e.name) {
  case 'ParseHTML': return 'parse HTML';
  case 'ParseAuthorStyleSheet': return 'parse style sheet';
  case 'EvaluateScript': return `run script ${file(data.url)}`;
  case 'v8.compile': case 'v8.compileModule': return 'compile script';
  case 'v8.parseOnBackground': return 'compile script';
  case 'FunctionCall': return `call ${data.functionName || '(anonymous)'} ${file(data.url)}`;
  case 'TimerFire': return 'timer';
  case 'FireAnimationFrame': return 'animation frame';
  case 'EventDispatch': return `event ${data.type}`;
  case 'RunMicrotasks': case 'V8.RunMicrotasks': return 'microtasks';
  case 'UpdateLayoutTree': case 'RecalculateStyles':
    return data.stackTrace ? `style, forced by ${frameName(data.stackTrace[0])}` : 'style';
  case 'Layout':
    return data.stackTrace ? `layout, forced by ${frameName(data.stackTrace[0])}` : 'layout';
  case 'PrePaint': case 'Paint': case 'Layerize': case 'UpdateLayer': case 'CompositeLayers':
  case 'Commit': case 'PaintImage': return 'paint';
  case 'HitTest': return 'hit test';
  case 'GCEvent': case 'MinorGC': case 'MajorGC': case 'V8.GC_SCAVENGER': case 'BlinkGC.AtomicPhase':
    return 'garbage collection';
  case 'ResourceReceivedData': case 'ResourceReceiveResponse': case 'ResourceFinish':
  case 'ResourceSendRequest': return 'network';
  case 'v8.wasm.streamFromResponseCallback': case 'v8.wasm.compiledModule':
  case 'v8.wasm.compileConsume': case 'v8.wasm.finishedStreaming':
  case 'wasm.OnBytesReceived': case 'wasm.OnFinishedStream': case 'v8.wasm.startStreaming':
    return 'WebAssembly streaming';
  case 'v8.wasm.instantiateModule': case 'wasm.SyncInstantiate': case 'wasm.InstantiateModule':
  case 'V8.WasmInstantiate':
    return 'WebAssembly instantiate';
  case 'v8.wasm.compileLazy': case 'wasm.CompileLazy': return 'WebAssembly lazy compile';
  case 'wasm.SyncCompile': case 'wasm.CompileTopTier': case 'wasm.ExecuteCompilationUnits':
    return 'WebAssembly compile';
  default: return null;
  }
}

function frameName(frame) {
  if (!frame) {
    return '?';
  }
  const file = (frame.url ?? '').replace(/^.*\//, '').replace(/\.[0-9a-f]{8,}\./, '.');
  return `${frame.functionName || '(anonymous)'} ${file}:${frame.lineNumber ?? '?'}`;
}

// The top-level tasks (RunTask) of the main thread, from navigation start
// for `spanMs`, each with the exclusive time of what ran in it, by kind.
function tasks(events, spanMs) {
  const start = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame &&
    /^http:/.test(e.args.data.documentLoaderURL ?? ''));
  const main = events.filter((e) => e.pid === start.pid && e.tid === start.tid && e.ph === 'X' &&
    e.ts + (e.dur ?? 0) >= start.ts && e.ts <= start.ts + spanMs * 1000);
  main.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const found = [];
  let task = null;
  let stack = [];
  for (const e of main) {
    if (e.name === 'RunTask' && (!task || e.ts >= task.end)) {
      finish();
      task = { at: (e.ts - start.ts) / 1000, ms: e.dur / 1000, cpu: (e.tdur ?? NaN) / 1000, end: e.ts + e.dur,
        kinds: new Map() };
      found.push(task);
      stack = [{ end: task.end, kind: 'other', child: 0, ts: e.ts, dur: e.dur }];
      continue;
    }
    if (!task || e.ts >= task.end) {
      continue;
    }
    while (stack.length > 1 && e.ts >= stack[stack.length - 1].end) {
      close(task, stack.pop(), stack);
    }
    const kind = kindOf(e);
    const top = stack[stack.length - 1];
    stack.push({ end: e.ts + e.dur, kind: kind ?? top.kind, child: 0, ts: e.ts, dur: e.dur });
  }
  finish();
  for (const t of found) {
    t.kinds = [...t.kinds].sort((a, b) => b[1] - a[1]);
  }
  return { start, found };

  function close(t, frame, below) {
    const self = Math.max(0, frame.dur - frame.child);
    t.kinds.set(frame.kind, (t.kinds.get(frame.kind) ?? 0) + self / 1000);
    if (below.length > 0) {
      below[below.length - 1].child += frame.dur;
    }
  }

  // What is left open when the task ends, its own frame last.
  function finish() {
    while (task && stack.length > 0) {
      close(task, stack.pop(), stack);
    }
  }
}

// The functions V8's sampler saw on top of the main thread's stack, by
// their self time, from the profile chunks in the trace.
// With `within` ([from, to] in ms from navigation start), only the samples
// taken then.
function hotFunctions(events, start, within = null) {
  const nodes = new Map();
  const selfUs = new Map();
  // A chunk names its profile, which names the thread it samples and when
  // its clock starts; each sample's delta counts from the one before.
  const profiles = new Map(events.filter((e) => e.name === 'Profile' && e.pid === start.pid &&
    e.tid === start.tid).map((e) => [e.id, { at: e.args?.data?.startTime ?? 0 }]));
  const mainProfiles = new Set(profiles.keys());
  for (const e of events) {
    if (e.name !== 'ProfileChunk' || e.pid !== start.pid || !mainProfiles.has(e.id)) {
      continue;
    }
    const profile = e.args?.data?.cpuProfile ?? {};
    for (const node of profile.nodes ?? []) {
      nodes.set(node.id, node.callFrame);
    }
    const deltas = e.args.data.timeDeltas ?? [];
    const clock = profiles.get(e.id);
    (profile.samples ?? []).forEach((id, i) => {
      clock.at += deltas[i] ?? 0;
      const ms = (clock.at - start.ts) / 1000;
      if (!within || (ms >= within[0] && ms <= within[1])) {
        selfUs.set(id, (selfUs.get(id) ?? 0) + (deltas[i + 1] ?? deltas[i] ?? 0));
      }
    });
  }
  // Inclusive: each function once per sample, wherever it is on the stack.
  const parents = new Map();
  for (const e of events) {
    if (e.name === 'ProfileChunk' && mainProfiles.has(e.id)) {
      for (const node of e.args?.data?.cpuProfile?.nodes ?? []) {
        if (node.parent !== undefined) {
          parents.set(node.id, node.parent);
        }
      }
    }
  }
  const total = new Map();
  for (const [id, us] of selfUs) {
    const seen = new Set();
    for (let at = id; at !== undefined; at = parents.get(at)) {
      const frame = nodes.get(at);
      if (!frame) {
        continue;
      }
      const file = (frame.url ?? '').replace(/^.*\//, '').replace(/\.[0-9a-f]{8,}\./, '.');
      const name = `${frame.functionName || '(anonymous)'} ${file}`.trim();
      if (!seen.has(name)) {
        seen.add(name);
        total.set(name, (total.get(name) ?? 0) + us / 1000);
      }
    }
  }
  hotFunctions.total = [...total].sort((a, b) => b[1] - a[1]);
  const byName = new Map();
  for (const [id, us] of selfUs) {
    const frame = nodes.get(id);
    if (!frame || ['(idle)', '(program)', '(root)'].includes(frame.functionName)) {
      continue;
    }
    const file = (frame.url ?? '').replace(/^.*\//, '').replace(/\.[0-9a-f]{8,}\./, '.');
    const name = `${frame.functionName || '(anonymous)'} ${file}`.trim();
    byName.set(name, (byName.get(name) ?? 0) + us / 1000);
  }
  return [...byName].sort((a, b) => b[1] - a[1]);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The first paint of the page, from the trace: where the window the page
// holds is on screen and the visitor may start to use it.
function firstPaint(events, start) {
  const paint = events.find((e) => e.name === 'firstContentfulPaint' && e.pid === start.pid &&
    e.ts >= start.ts);
  return paint ? (paint.ts - start.ts) / 1000 : NaN;
}

// One traced load of the site at `origin`: its marks, its tasks and the
// samples' functions.
async function load(browser, origin) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto('about:blank');
    await page.evaluateOnNewDocument(probe);
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline',
      'disabled-by-default-devtools.timeline.stack', 'v8', 'v8.wasm', 'disabled-by-default-v8.wasm',
      'v8.execute', 'blink.user_timing', 'toplevel', 'loading',
      ...(options.sample ? ['disabled-by-default-v8.cpu_profiler'] : [])] });
    await page.goto(`${origin}/`);
    const marks = await (await page.waitForFunction(
      () => window.benchMarks?.ready && window.benchMarks?.running && window.benchMarks,
      { timeout: 60000 })).jsonValue();
    await new Promise((done) => setTimeout(done, 300));
    const buffer = await page.tracing.stop();
    return { marks, buffer };
  } finally {
    await context.close();
  }
}

const sites = positionals;
const servers = [];
for (const folder of sites) {
  servers.push(await serve(folder, { nginxConf: builtSiteConf(folder) }));
}
const browser = await launch('chromium', options['browser-arg']);
const summaries = sites.map(() => ({ longest: [], painted: [], ready: [], running: [], shown: [],
  afterPaint: [], afterPaintCpu: [] }));
try {
  for (let round = 1; round <= Number(options.loads); ++round) {
    // Interleaved, each site first in turn.
    const order = sites.map((_, i) => (i + round) % sites.length);
    for (const which of order) {
      const { marks, buffer } = await load(browser, servers[which].origin);
      const name = sites.length > 1 ? `${sites[which]}, ` : '';
      if (options.save) {
        writeFileSync(options.save.replace(/(\.json)?$/, `-${which + 1}-${round}$1`), buffer);
      }
      const events = JSON.parse(Buffer.from(buffer).toString('utf8')).traceEvents;
      const { start, found } = tasks(events, Math.max(marks.ready, marks.running) + 100);
      const painted = firstPaint(events, start);
      const end = Math.max(marks.ready, marks.running);
      const longest = Math.max(0, ...found.filter((t) => t.at <= marks.ready).map((t) => t.ms));
      const window = found.filter((t) => t.at + t.ms > painted && t.at <= end);
      const afterPaint = Math.max(0, ...window.map((t) => t.ms));
      const afterPaintCpu = window.find((t) => t.ms === afterPaint)?.cpu ?? 0;
      const summary = summaries[which];
      summary.longest.push(longest);
      summary.afterPaint.push(afterPaint);
      summary.afterPaintCpu.push(afterPaintCpu);
      summary.painted.push(painted);
      summary.ready.push(marks.ready);
      summary.running.push(marks.running);
      summary.shown.push(marks.shown);
      console.log(`${name}load ${round}: first paint ${painted.toFixed(1)} ms, 125 at ${marks.shown.toFixed(1)}, ` +
        `clicked at ${marks.clicked.toFixed(1)}, ready at ${marks.ready.toFixed(1)}, ` +
        `program running at ${marks.running.toFixed(1)}; longest task to ready ${longest.toFixed(1)} ms, ` +
        `from the first paint to running ${afterPaint.toFixed(1)} ms (${afterPaintCpu.toFixed(1)} ms of CPU)`);
      if (options.quiet) {
        continue;
      }
      for (const t of found.filter((task) => task.ms >= threshold)) {
        console.log(`  task at ${t.at.toFixed(1)} ms: ${t.ms.toFixed(1)} ms (${t.cpu.toFixed(1)} ms of CPU)`);
        for (const [kind, ms] of t.kinds) {
          if (ms >= 0.5) {
            console.log(`    ${ms.toFixed(1).padStart(6)}  ${kind}`);
          }
        }
      }
      // Where the samples are from: the longest task after the first paint.
      const worst = window.find((t) => t.ms === afterPaint);
      const hot = hotFunctions(events, start, worst ? [worst.at, worst.at + worst.ms] : null).slice(0, 12);
      if (hot.length && worst) {
        console.log(`  sampled in the longest task from the first paint, at ${worst.at.toFixed(1)} ms:`);
      }
      if (hot.length) {
        console.log('  sampled, self time:');
        for (const [fn, ms] of hot) {
          console.log(`    ${ms.toFixed(1).padStart(6)}  ${fn}`);
        }
        console.log('  sampled, with what they called:');
        for (const [fn, ms] of hotFunctions.total.slice(0, Number(options.functions))) {
          console.log(`    ${ms.toFixed(1).padStart(6)}  ${fn}`);
        }
      }
    }
  }
} finally {
  await browser.close();
  for (const server of servers) {
    await server.stop();
  }
}
sites.forEach((folder, i) => {
  const s = summaries[i];
  const worst = (list) => Math.max(...list).toFixed(1);
  console.log(`${folder}: medians at ${slowdown} × CPU over ${options.loads} loads: first paint ` +
    `${median(s.painted).toFixed(1)} ms, 125 ${median(s.shown).toFixed(1)} ms, ready ${median(s.ready).toFixed(1)} ms, ` +
    `running ${median(s.running).toFixed(1)} ms; longest task to ready ${median(s.longest).toFixed(1)} ms ` +
    `(worst ${worst(s.longest)}), from the first paint to running ${median(s.afterPaint).toFixed(1)} ms ` +
    `(worst ${worst(s.afterPaint)}), its CPU time ${median(s.afterPaintCpu).toFixed(1)} ms`);
});
