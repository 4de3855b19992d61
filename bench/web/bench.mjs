// The web page's start-up benchmark: how long after navigation starts the
// price 125 is on screen, for the calculator and for the bare page, each
// loaded in a fresh browser context (nothing cached), in interleaved pairs.
//   node bench/web/bench.mjs <calculator site> <bare site>
// BENCH_WARMUP and BENCH_PAIRS set the number of pairs (3 and 15).

import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launch, serve } from '../../tests/web/browser.mjs';

const [calculatorSite, bareSite] = process.argv.slice(2);
const warmup = Number(process.env.BENCH_WARMUP ?? 3);
const pairs = Number(process.env.BENCH_PAIRS ?? 15);
const limit = 1.5;

// Runs in each page before its own scripts: from the first frame on, looks
// at every frame for the price box showing 125 in the loaded font (until
// the font is there, a browser draws no text), and notes that frame's time,
// in milliseconds since navigation start.
const probe = `(() => {
  const check = (now) => {
    const box = document.querySelector('input[type=text]');
    if (box && box.value === '125' && box.offsetParent !== null &&
        document.fonts.check('11px "Tahoma"')) {
      window.priceShownAt = now;
    } else {
      requestAnimationFrame(check);
    }
  };
  requestAnimationFrame(check);
})()`;

async function priceShownAt(browser, origin) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(process.env.BENCH_BLANK ?? 'about:blank');
    await page.evaluateOnNewDocument(probe);
    await page.goto(`${origin}/`);
    const shown = await page.waitForFunction(() => window.priceShownAt, { timeout: 20000 });
    return await shown.jsonValue();
  } finally {
    await context.close();
  }
}

const bytesOf = (folder) =>
  readdirSync(folder).reduce((sum, name) => sum + statSync(join(folder, name)).size, 0);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const calculator = await serve(calculatorSite);
const bare = await serve(bareSite);
// Frames as fast as they can be made, so that a frame's time is not rounded
// up to the display's next refresh.
const browser = await launch(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
const times = { calculator: [], bare: [] };
try {
  for (let i = 0; i < warmup + pairs; ++i) {
    // Alternate which goes first, so that neither always follows the other.
    const order = i % 2 ? ['bare', 'calculator'] : ['calculator', 'bare'];
    const pair = {};
    for (const name of order) {
      pair[name] = await priceShownAt(browser, name === 'bare' ? bare.origin : calculator.origin);
    }
    const label = i < warmup ? `warm-up ${i + 1}` : `pair ${i - warmup + 1}`;
    console.log(`${label}: calculator ${pair.calculator.toFixed(1)} ms, bare ${pair.bare.toFixed(1)} ms`);
    if (i >= warmup) {
      times.calculator.push(pair.calculator);
      times.bare.push(pair.bare);
    }
  }
} finally {
  await browser.close();
  await calculator.stop();
  await bare.stop();
}

const time = { calculator: median(times.calculator), bare: median(times.bare) };
const bytes = { calculator: bytesOf(calculatorSite), bare: bytesOf(bareSite) };
const timeRatio = time.calculator / time.bare;
console.log(`median time to price 125: calculator ${time.calculator.toFixed(1)} ms, ` +
  `bare ${time.bare.toFixed(1)} ms; site bytes: calculator ${bytes.calculator}, ` +
  `bare ${bytes.bare}; ratios: time ${timeRatio.toFixed(3)}, ` +
  `bytes ${(bytes.calculator / bytes.bare).toFixed(2)}`);
if (timeRatio > limit) {
  console.log(`the calculator takes more than ${limit} times the bare page's time`);
  process.exitCode = 1;
}
