// Runs the window scenarios, compiled for the browser, in a page of
// Debian's headless Chromium (or, with --engine firefox, Firefox ESR), and
// ends with their result: status 0 when every test passed, 1 otherwise.
// What the tests print is passed on as it comes; the keys they press, the
// browser presses. A tiny server on 127.0.0.1 serves the page, the program
// and the window's font, nothing else, and the browser resolves no other
// host.
//
// With --screen WIDTHxHEIGHT the page is a phone's of that size, with touch
// (the window then takes its touch layout below 480 pixels across; Chromium
// only, which emulates touch).
//
//   node run-in-browser.mjs --page in-browser.html --program window_scenarios.js
//       --font tahoma.woff2 [--engine chromium|firefox] [--screen 360x640]
//       [-- gtest arguments]

import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { parseArgs } from 'node:util';
import { launch } from '../web/browser.mjs';

const { values, positionals } = parseArgs({
  options: { page: { type: 'string' }, program: { type: 'string' }, font: { type: 'string' },
    screen: { type: 'string' }, engine: { type: 'string', default: 'chromium' } },
  allowPositionals: true,
});
for (const name of ['page', 'program', 'font']) {
  if (!values[name]) {
    console.error(`run-in-browser.mjs: --${name} is missing`);
    process.exit(2);
  }
}

const files = new Map([
  ['/', [values.page, 'text/html; charset=utf-8']],
  ['/window_scenarios.js', [values.program, 'text/javascript']],
  ['/window_scenarios.wasm', [join(dirname(values.program), 'window_scenarios.wasm'), 'application/wasm']],
  ['/tahoma.woff2', [values.font, 'font/woff2']],
]);
const server = createServer(async (request, response) => {
  const file = files.get(new URL(request.url, 'http://127.0.0.1').pathname);
  try {
    if (!file) {
      throw new Error('not served');
    }
    const body = await readFile(file[0]);
    response.writeHead(200, { 'Content-Type': file[1], 'Cache-Control': 'no-store' });
    response.end(body);
  } catch (error) {
    console.error(`${request.url}: ${error.message}`);
    response.writeHead(404).end();
  }
});
await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
const origin = `http://127.0.0.1:${server.address().port}`;

// Debian's browser through puppeteer-core, which downloads none of its own.
const browser = await launch(values.engine);
let passed = false;
try {
  const page = await browser.newPage();
  if (values.screen) {
    const [width, height] = values.screen.split('x').map(Number);
    await page.setViewport({ width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  }
  const ended = new Promise((settle) => {
    page.exposeFunction('scenariosEnded', (ok, why) => {
      if (why) {
        console.error(why);
      }
      settle(ok === true);
    });
    page.on('pageerror', (error) => {
      console.error(`page error: ${error.message}`);
      settle(false);
    });
    page.on('crash', () => settle(false));
  });
  // The driver's keys, pressed by the browser as a visitor's keyboard
  // presses them (Chromium over the DevTools protocol, Firefox over
  // WebDriver BiDi), the test waiting meanwhile. Resolves with false where
  // the driver must move the focus itself.
  //
  // Tab past the page's last element (first, with Shift) gives the focus
  // to the browser's own controls, and the next Tab brings it back into the
  // page at its first (last) element. Headless Chromium has no controls to
  // stop at, but its window keeps the focus away from the page until the
  // page is brought back to the front, as the last of a browser's controls
  // hands it back; until then its next Tab at the page's end would go round
  // to the other end instead of out. Firefox, even headless, has its
  // address bar, where BiDi, which puts keys into the page only, cannot
  // follow: the page never has the browser's focus back, and its Tabs from
  // then on neither leave nor enter it as a visitor's do. There the driver
  // plays Tab itself.
  await page.exposeFunction('scenarioPress', async (key, shift) => {
    if (key === 'Tab' && values.engine === 'firefox') {
      return false;
    }
    if (shift) {
      await page.keyboard.down('Shift');
    }
    await page.keyboard.press(key);
    if (shift) {
      await page.keyboard.up('Shift');
    }
    if (key === 'Tab' && await page.evaluate(() => [null, document.body].includes(document.activeElement))) {
      await page.bringToFront();
    }
    return true;
  });
  page.on('console', (message) => {
    (message.type() === 'error' ? process.stderr : process.stdout).write(`${message.text()}\n`);
  });
  const args = values.screen
    ? [...positionals, `--touch-layout=${values.screen.split('x')[0]}`] : positionals;
  await page.goto(`${origin}/?${encodeURIComponent(JSON.stringify(args))}`);
  passed = await ended;
} finally {
  await browser.close();
  server.close();
}
process.exit(passed ? 0 : 1);
