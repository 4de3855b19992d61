// Runs the window scenarios, compiled for the browser, in a page of
// Debian's headless Chromium (or, with --engine firefox, Firefox ESR), and
// ends with their result: status 0 when every test passed, 1 otherwise.
// What the tests print is passed on as it comes; the keys they press, the
// browser presses, Tab out of the page through the browser's own controls
// and back in included. A tiny server on 127.0.0.1 serves the page, the program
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

// Firefox's own window (its chrome: the tab strip and the toolbar round
// the page), where the runner reads where the focus is and presses Tab
// while the focus is among the browser's controls, which BiDi's keys, put
// into the page only, never reach. The window's focus decides, not the
// page's document.hasFocus(), which is false at times while the page's
// element of the window holds it; and a Tab that moves the focus between
// the page and the controls moves it a moment after the key, so each press
// here waits until the focus has left the element it was on.
//
// inPage: whether the window's focus is on the page. left: waits until a
// Tab out of the page has reached the browser's controls. tabIntoPage:
// presses Tab in the window, with the synthesis BiDi itself uses for the
// page's keys (Firefox's remote agent's), a control at a time, until
// Firefox's own focus navigation moves the focus back into the page, then
// waits until the page has it, its element focused. focusPage: gives the
// page the focus, as when the visitor opens it, where it is elsewhere.
async function firefoxWindow(browser, page) {
  // puppeteer-core's BiDi session, which its types do not list; Firefox
  // runs script in its window only when launched to (windowScripts).
  const session = browser.connection;
  const { result: tree } = await session.send('browsingContext.getTree', { 'moz:scope': 'chrome' });
  const windows = tree.contexts.filter((c) => c.url === 'chrome://browser/content/browser.xhtml');
  if (windows.length !== 1) {
    throw new Error(`${windows.length} Firefox windows, not one`);
  }
  const target = { context: windows[0].context };
  const call = async (functionDeclaration, ...args) => {
    const { result } = await session.send('script.callFunction', {
      functionDeclaration, target, awaitPromise: true,
      arguments: args.map((value) => ({ type: 'boolean', value })),
    });
    if (result.type === 'exception') {
      throw new Error(`in Firefox's window: ${result.exceptionDetails.text}`);
    }
    return result.result.value;
  };
  // In the window: whether its focus is on the page's own element (the
  // browser element, which hands the keys on to the page), and a promise
  // that settles once the focus is on another element than `from`.
  const helpers = `
    const onPage = () => Services.focus.focusedElement === gBrowser.selectedBrowser;
    const movedFrom = (from) => new Promise((done, fail) => {
      const since = Date.now();
      const poll = () => {
        if (Services.focus.focusedElement !== from) {
          done(onPage());
        } else if (Date.now() - since > 5000) {
          fail(new Error('Tab left the focus where it was'));
        } else {
          setTimeout(poll, 10);
        }
      };
      poll();
    });`;
  return {
    inPage: () => call(`() => { ${helpers} return onPage(); }`),
    async focusPage() {
      await call(`() => {
        if (Services.focus.focusedElement !== gBrowser.selectedBrowser) {
          gBrowser.selectedBrowser.focus();
        }
        return true;
      }`);
      await page.waitForFunction(() => document.hasFocus(), { polling: 10 });
    },
    left: () => call(`() => { ${helpers} return movedFrom(gBrowser.selectedBrowser); }`),
    async tabIntoPage(shift) {
      for (let press = 0; press < 50; ++press) {
        if (await call(`(shift) => { ${helpers}
          const from = Services.focus.focusedElement;
          const { event } = ChromeUtils.importESModule('chrome://remote/content/shared/webdriver/Event.sys.mjs');
          event.sendSingleKey({ key: 'Tab', code: 'Tab', printable: false, location: 0, shiftKey: shift }, window);
          return movedFrom(from);
        }`, shift)) {
          await page.waitForFunction(
            () => document.hasFocus() && document.activeElement !== document.body, { polling: 10 });
          return true;
        }
      }
      throw new Error('50 Tabs through Firefox\'s controls, and the page never had the focus back');
    },
  };
}

// Debian's browser through puppeteer-core, which downloads none of its own.
const browser = await launch(values.engine, [], { windowScripts: true });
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
  // WebDriver BiDi), the test waiting meanwhile. Resolves with false for a
  // key the browser cannot press where the focus is.
  //
  // Tab past the page's last element (first, with Shift) gives the focus
  // to the browser's own controls, and Tab through them brings it back into
  // the page at its first (last) element: the Tab from outside the page is
  // the visitor's way through them all, however many the browser has.
  // Headless Chromium has none to stop at, but its window keeps the focus
  // away from the page until the page is brought back to the front, as the
  // last of a browser's controls hands it back; until then its next Tab at
  // the page's end would go round to the other end instead of out. Firefox,
  // even headless, has its tab strip and toolbar: there the runner presses
  // Tab at Firefox's window (above), and Firefox moves the focus from
  // control to control and back into the page. Any other key there would
  // act on the browser's controls, which no scenario means.
  const firefox = values.engine === 'firefox' ? await firefoxWindow(browser, page) : null;
  await page.exposeFunction('scenarioPress', async (key, shift) => {
    if (firefox && !await firefox.inPage()) {
      return key === 'Tab' && firefox.tabIntoPage(Boolean(shift));
    }
    if (shift) {
      await page.keyboard.down('Shift');
    }
    await page.keyboard.press(key);
    if (shift) {
      await page.keyboard.up('Shift');
    }
    if (key === 'Tab' && await page.evaluate(() => [null, document.body].includes(document.activeElement))) {
      if (firefox) {
        await firefox.left();
      } else {
        await page.bringToFront();
      }
    }
    return true;
  });
  // Each scenario starts as a visitor who has just opened the page: the
  // page has the browser's focus, wherever the last one left it.
  await page.exposeFunction('scenarioFocusPage', () => (firefox ? firefox.focusPage() : page.bringToFront()));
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
