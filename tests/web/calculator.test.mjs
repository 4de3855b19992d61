// The calculator's web page in a headless browser, served by nginx under the
// site's own server block (web/nginx.conf): what only the page has, beyond
// the window's behaviour, which the window's scenarios (tests/scenarios)
// state once for every backend and play on this one in Chromium and in
// Firefox (prices after clicks and keys, what a screen reader hears, the
// tab order, the links' looks under the mouse). Here: the page as it comes
// before its program runs, with script off, when the program cannot start,
// and as the server sends it; the program taking over a choice made
// meanwhile; the links' real addresses, each opening one new tab; the
// browser's own editing and clipboard on the price box; the page in a wider
// font, zoomed, in forced colours. Controls are found by their role and
// accessible name. One browser serves the whole run; each test opens the
// page afresh.
//
// WEB_SITE is the built site folder (build-web/site), SHOP_HOST the host
// the links were built with, BROWSER_ENGINE the browser (chromium, the
// default, or firefox). A case the engine cannot drive is skipped, saying
// why.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import { request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { engine, launch, removeFile, replaceFile, serve, siteFiles } from './browser.mjs';

const site = process.env.WEB_SITE ?? fileURLToPath(new URL('../../build-web/site', import.meta.url));
const shop = `http://${process.env.SHOP_HOST ?? 'www.kalvestro.ru'}`;
const firefox = engine === 'firefox';

const caption = 'Калькулятор плакатов на заказ';
const materials = ['Бумага с ламинацией', 'Самоклеющаяся пленка',
  'Самоклеющаяся пленка с ламинацией', 'Пластик (2мм) с ламинацией',
  'Банерная ткань с 4 люверсами', 'Банер на деревянной раме'];
const formats = ['А4', 'А3', 'А2', 'А1', 'А0'];
// The shop's price list: material by row, format by column.
const prices = [
  ['69', '88', '125', '200', 'НЕТ'],
  ['88', '125', '200', '350', '650'],
  ['106', '162', '275', '500', '950'],
  ['138', '225', '400', '750', '1450'],
  ['156', '212', '325', '550', '1000'],
  ['294', '388', '575', '950', '1700'],
];
const links = [
  ['Разработка плакатов', '/?ua=100530'],
  ['Изготовление плакатов', '/?ua=100531'],
  ['Прайс-лист [бланк-заявка]', '/prices/kalvestro_poster_price.xls'],
  ['Каталог плакатов [pdf]', '/prices/poster_catalog.pdf'],
  ['Рамки и перекидные для плакатов', '/?ua=39'],
  ['Интернет-магазин', '/?uid=00065958'],
];
const stored = [materials[0], 'А2'];

let files;
let server;
let browser;
// Every console message of a page in a normal run that is an error or a
// warning, every uncaught exception, and every request to another origin.
const complaints = [];
const foreignRequests = [];
// The addresses of the tabs the page opened, in order.
const opened = [];
const openedTargets = new WeakSet();
let openedChanged = () => {};

// A tab the page opened shows up with the address it was opened at (in
// Firefox, on its error page, which names it); its navigation then fails (no
// host resolves, or the proxy refuses), which changes it no more.
function recordOpened(target) {
  let url = target.url();
  if (url.startsWith('about:neterror?')) {
    url = new URLSearchParams(url.slice(url.indexOf('?') + 1)).get('u') ?? url;
  }
  if (target.type() === 'page' && url.startsWith(`${shop}/`) && !openedTargets.has(target)) {
    openedTargets.add(target);
    opened.push(url);
    openedChanged();
  }
}

before(async () => {
  files = await siteFiles(site);
  server = await serve(site);
  // The page's service worker would answer what these tests hold back or
  // replace; its own tests are tests/web/offline.test.mjs.
  browser = await launch(engine, [], { serviceWorkers: false });
  browser.on('targetcreated', recordOpened);
  browser.on('targetchanged', recordOpened);
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// A page of the browser, its messages and requests watched: in a normal run
// any error or warning is a complaint; where the program is meant to fail,
// only an uncaught exception is.
async function newPage({ viewport = { width: 640, height: 480 }, failing = false } = {}) {
  const page = await browser.newPage();
  if (!firefox) {
    await page.setBypassServiceWorker(true);
  }
  await page.setViewport(viewport);
  page.on('console', (message) => {
    if (!failing && ['error', 'warn', 'warning'].includes(message.type())) {
      complaints.push(`${message.type()}: ${message.text()}`);
    }
  });
  // Firefox reports a script it would not run (a 404 page in place of a
  // missing file) as a page error: that is the browser's notice of a failed
  // load, as Chromium's console error is, not an exception of the page's.
  page.exceptions = [];
  page.on('pageerror', (error) => {
    if (/^The resource from “[^”]*” was blocked/.test(error.message)) {
      if (!failing) {
        complaints.push(`error: ${error.message}`);
      }
    } else {
      page.exceptions.push(error.message);
      complaints.push(`exception: ${error.message}`);
    }
  });
  // (A data: address is no request to anywhere: Firefox draws the price
  // table's disclosure triangle in a font of its own given as one.)
  page.on('request', (request) => {
    if (!/^(?:http:\/\/127\.0\.0\.1:\d+\/|data:)/.test(request.url())) {
      foreignRequests.push(request.url());
    }
  });
  return page;
}

// Hands each request of `page` whose address ends in one of `ends` to
// `answer` (which continues, answers or holds it); lets the others through.
async function intercept(page, ends, answer) {
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const path = new URL(request.url()).pathname;
    if (ends.some((end) => path.endsWith(`/${end}`))) {
      answer(request);
    } else {
      request.continue();
    }
  });
}

// The page with its program running. `font`: the bytes the page gets for
// its font file, in place of its own.
async function openCalculator({ viewport, font = null } = {}) {
  const page = await newPage({ viewport });
  if (font) {
    await intercept(page, [files.get('tahoma.woff2')],
      (request) => request.respond({ contentType: 'font/ttf', body: font }));
  }
  await page.goto(`${server.origin}/`);
  await page.waitForSelector('html[data-calculator="ready"]');
  return page;
}

// The page with the program's WebAssembly held back until release() is
// called, the window's controls enabled for the visitor meanwhile.
async function openLoading() {
  const page = await newPage();
  let release = null;
  const released = new Promise((resolve) => { release = resolve; });
  await intercept(page, [files.get('poster-calculator.wasm')],
    (request) => released.then(() => request.continue()));
  await page.goto(`${server.origin}/`);
  await page.waitForSelector('#Form1 input:not([disabled])');
  assert.equal(await page.$eval('html', (html) => html.dataset.calculator), 'loading');
  return { page, release };
}

// The page with script off: Chromium switches it off for the page; in
// Firefox (whose WebDriver BiDi cannot), the page comes from a copy of the
// site whose scripts are empty, which is what a browser without script sees
// apart from the noscript notice.
let scriptless = null;
async function openScriptOff() {
  const page = await newPage();
  if (firefox) {
    scriptless ??= await servedCopy(async (folder) => {
      for (const [plain, name] of files) {
        if (plain.endsWith('.js')) {
          await replaceFile(folder, name, Buffer.alloc(0));
        }
      }
    });
    await page.goto(`${scriptless.server.origin}/`);
  } else {
    await page.setJavaScriptEnabled(false);
    await page.goto(`${server.origin}/`);
  }
  return page;
}

// A copy of the site, changed by `change(folder)`, served by its own nginx
// (with `options` for serve()); stopped and removed after the run.
const copies = [];
async function servedCopy(change, options = {}) {
  const folder = await mkdtemp(join(tmpdir(), 'site-copy-'));
  await cp(site, folder, { recursive: true });
  await change(folder);
  const copy = { folder, server: await serve(folder, options) };
  copies.push(copy);
  return copy;
}
after(async () => {
  for (const { folder, server: copyServer } of copies) {
    await copyServer.stop();
    await rm(folder, { recursive: true, force: true });
  }
});

function control(page, role, name) {
  return page.waitForSelector(`::-p-aria([name="${name}"][role="${role}"])`);
}

const priceBox = (page) => control(page, 'textbox', 'Цена');

// Waits for the price box to show `text`; fails showing what it shows.
async function expectPrice(page, text, message) {
  const box = await priceBox(page);
  const shown = await page
    .waitForFunction((element, wanted) => element.value === wanted, { timeout: 10000 }, box, text)
    .then(() => text, () => box.evaluate((element) => element.value));
  assert.equal(shown, text, message);
}

// The texts of the checked radio items in the window, materials first.
function checkedItems(page) {
  return page.$$eval('#Form1 input[type=radio]:checked',
    (inputs) => inputs.map((input) => input.closest('label').textContent.trim()));
}

// Whether the control of that role and name has the keyboard focus; fails
// saying what has it instead.
async function expectFocus(page, role, name, message) {
  const wanted = await control(page, role, name);
  const other = await wanted.evaluate((element) => {
    const active = document.activeElement;
    return active === element ? null : `${active?.localName} ${active?.textContent?.trim() ?? ''}`;
  });
  assert.equal(other, null, `${message}: ${role} ${name} focused`);
}

// Resolves once the page has opened `count` tabs in all.
function openedTabs(count) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${opened.length} of ${count} tabs opened`)), 10000);
    openedChanged = () => {
      if (opened.length >= count) {
        clearTimeout(timer);
        resolve();
      }
    };
    openedChanged();
  });
}

// Closes the tabs the page opened and brings the calculator back to front.
async function closeOpenedTabs(page) {
  for (const other of await browser.pages()) {
    if (other !== page && !other.url().startsWith('http://127.0.0.1:')) {
      await other.close();
    }
  }
  await page.bringToFront();
}

// What the window and the table show without the program: the stored
// choices and price, every control disabled, the six links as plain links,
// the whole price list.
async function expectStaticPage(page, message) {
  const state = await page.$eval('#Form1', (form) => ({
    price: form.querySelector('input[type=text]').value,
    enabled: form.querySelectorAll('input:not([disabled])').length,
    links: [...form.querySelectorAll('a[href]')].map((a) =>
      [a.textContent.trim(), a.getAttribute('href'), a.target, a.rel]),
  }));
  assert.deepEqual(state, {
    price: '125',
    enabled: 0,
    links: links.map(([name, path]) => [name, shop + path, '_blank', 'noopener']),
  }, message);
  assert.deepEqual(await checkedItems(page), stored, message);
  const table = await page.$eval('details#prices', (details) => ({
    open: details.open,
    summary: details.querySelector('summary').textContent.trim(),
    head: [...details.querySelectorAll('thead th')].map((th) => th.textContent.trim()),
    rows: [...details.querySelectorAll('tbody tr')].map((tr) => [
      tr.querySelector('th').textContent.trim(),
      ...[...tr.querySelectorAll('td')].map((td) => td.textContent.trim()),
    ]),
  }));
  assert.deepEqual(table, {
    open: true,
    summary: 'Все цены',
    head: ['Материал', ...formats],
    rows: materials.map((material, m) => [material, ...prices[m]]),
  }, message);
}

// The place of every element of the window, relative to the page.
function windowBoxes(page) {
  return page.$$eval('#Form1, #Form1 *', (elements) => elements.map((element) => {
    const r = element.getBoundingClientRect();
    return `${element.localName}#${element.id} ${r.left},${r.top} ${r.width}x${r.height}`;
  }));
}

test('first appearance: the page\'s head, and the window by role and name, where the layout puts it', async () => {
  const page = await openCalculator();
  assert.equal(await page.title(), caption);
  const head = await page.evaluate(() => ({
    lang: document.documentElement.lang,
    heading: document.querySelector('h1').textContent,
    window: document.querySelector('section#Form1.form').getAttribute('aria-label'),
    description: /[а-я]/.test(document.querySelector('meta[name=description]')?.content ?? ''),
    themeColor: Boolean(document.querySelector('meta[name=theme-color]')?.content),
    icons: [...document.querySelectorAll('link[rel=icon]')].map((link) => link.type).sort(),
  }));
  assert.deepEqual(head, {
    lang: 'ru', heading: caption, window: caption, description: true, themeColor: true,
    icons: ['image/png', 'image/svg+xml'],
  });
  // The notice of a failed start stays hidden; the table is there, open.
  assert.deepEqual(await page.evaluate(() => [document.getElementById('calculator-failed').hidden,
    document.querySelector('details#prices').open]), [true, true]);

  // Each frame holds its own controls, in order: found by role and name,
  // their order that of the document.
  const frames = [
    ['МАТЕРИАЛ ИЗГОТОВЛЕНИЯ', 'radio', materials],
    ['ФОРМАТ', 'radio', formats],
    ['ПОЛЕЗНЫЕ ССЫЛКИ', 'link', links.map(([name]) => name)],
  ];
  for (const [frame, role, expected] of frames) {
    const group = await control(page, 'group', frame);
    const all = await group.$$(`::-p-aria([role="${role}"])`);
    assert.equal(all.length, expected.length, frame);
    const found = await Promise.all(expected.map((name) => group.$(`::-p-aria([name="${name}"][role="${role}"])`)));
    const order = await page.evaluate((...elements) => elements.every((e, i) =>
      i === 0 || (elements[i - 1].compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING)), ...found);
    assert.ok(found.every(Boolean) && order, `${frame}: ${expected}`);
  }

  // Where everything stands: the stored layout, in CSS pixels of the
  // window's client area. Labels are as wide as their text.
  const layout = [
    ['group', 'МАТЕРИАЛ ИЗГОТОВЛЕНИЯ', [8, 8, 233, 161]],
    ['group', 'ФОРМАТ', [247, 8, 66, 113]],
    ['textbox', 'Цена', [247, 148, 66, 21]],
    ['group', 'ПОЛЕЗНЫЕ ССЫЛКИ', [8, 175, 305, 130]],
    ...links.map(([name], i) => ['link', name, [18, 192 + 19 * i, null, 13]]),
  ];
  for (const [role, name, bounds] of layout) {
    const box = await (await control(page, role, name)).evaluate((element) => {
      const form = element.closest('#Form1');
      const outer = form.getBoundingClientRect();
      const own = element.getBoundingClientRect();
      const left = outer.left + form.clientLeft;
      const top = outer.top + form.clientTop;
      return [own.left - left, own.top - top, own.width, own.height];
    });
    assert.deepEqual(box.map((v, i) => (bounds[i] === null ? null : v)), bounds, `${role} ${name}`);
  }
  const label = await page.$eval('#Form1 label[for]', (element) => [element.textContent, element.control.value]);
  assert.deepEqual(label, ['Цена', '125']);
  assert.deepEqual(await page.$eval('#Form1', (m) => [m.clientWidth, m.clientHeight]), [317, 310]);
  await page.close();
});

// Clicking the items (each new choice prices at once, the same one again
// changes nothing, the far end of a row picks its item), the keyboard (the
// tab order into, through and out of the window, the arrow keys, Enter on
// a link), what the live region says after each change and the links' looks
// under the mouse are the window's scenarios (tests/scenarios), run on this
// page's backend in Chromium and in Firefox (scenarios_in_browser,
// scenarios_in_firefox). What follows is what only the site shows.

// The browser's own editing keys and clipboard on the read-only price box
// (typing and pasting into it are the scenarios').
test('the price box can be copied from but not changed', async () => {
  const page = await openCalculator();
  // Chromium takes editing commands with the keys; Firefox acts on the keys
  // themselves.
  const shortcut = async (key, commands) => {
    if (firefox) {
      await page.keyboard.down('Control');
      for (const letter of key) {
        await page.keyboard.press(letter);
      }
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.press(`Key${key.at(-1).toUpperCase()}`, { commands });
    }
  };
  if (!firefox) {
    await browser.defaultBrowserContext().overridePermissions(server.origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
  const box = await priceBox(page);
  await box.click();
  await expectFocus(page, 'textbox', 'Цена', 'click');
  await page.evaluate(() => navigator.clipboard.writeText('999'));
  const edits = [
    ['Backspace', () => page.keyboard.press('Backspace')],
    ['Delete', () => page.keyboard.press('Delete')],
    ['cut', () => shortcut('ax', ['selectAll', 'cut'])],
  ];
  for (const [name, edit] of edits) {
    await page.keyboard.press('End');
    await edit();
    assert.equal(await box.evaluate((e) => e.value), '125', name);
  }
  await shortcut('ac', ['selectAll', 'copy']);
  assert.deepEqual(await box.evaluate((e) => [e.selectionStart, e.selectionEnd]), [0, 3]);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '125');
  await page.close();
});

// Real links to the shop's pages, opening in a new tab: a click, or Enter
// on a link (the program opens the page inside the visitor's own gesture,
// which gets it past the pop-up blocker), opens the shop's page in exactly
// one new tab, the link's own navigation stopped.
test('links: a click or Enter opens the page in one new tab', async () => {
  const page = await openCalculator();
  const before = opened.length;
  for (const [i, [name, path]] of links.entries()) {
    const link = await control(page, 'link', name);
    assert.deepEqual(await link.evaluate((a) => [a.localName, a.href, a.target, a.rel]),
      ['a', shop + path, '_blank', 'noopener'], name);
    await link.click();
    await openedTabs(before + i + 1);
    assert.equal(opened.at(-1), shop + path, name);
    await closeOpenedTabs(page);
  }
  // Enter, whose tab comes after any second tab the last click made, and
  // one more, after any second tab of the first Enter.
  for (const [name] of [links[4], links[5]]) {
    const count = opened.length;
    await (await control(page, 'link', name)).focus();
    await page.keyboard.press('Enter');
    await openedTabs(count + 1);
    await closeOpenedTabs(page);
  }
  assert.deepEqual(opened.slice(before), [...links, links[4], links[5]].map(([, path]) => shop + path));
  await page.close();
});

test('on a narrow screen the whole window is scaled down to fit and still works', async () => {
  const page = await openCalculator({ viewport: { width: 240, height: 480 } });
  // Within the page's width, which is less than the screen's where the
  // browser shows a scroll bar beside it.
  const box = await page.$eval('#Form1', (m) => {
    const r = m.getBoundingClientRect();
    return [r.left, r.right, r.width, document.documentElement.clientWidth];
  });
  assert.ok(box[0] >= 0 && box[1] <= box[3] && box[2] > 200, `window at ${box}`);
  await (await control(page, 'radio', materials[1])).click();
  await expectPrice(page, '200');
  await page.close();
});

// A wider font than the window is laid out for, as a visitor's browser may
// end up with: every caption, item and link still shows whole, the ones too
// wide for their place narrowed to fit it.
test('in a wider font no text is cut off', async () => {
  const wide = await readFile('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf');
  const page = await openCalculator({ font: wide });
  const texts = await page.$$eval('#Form1 legend, #Form1 .item span, #Form1 a[href]', (elements) =>
    elements.map((e) => {
      const place = (e.closest('.item') ?? e.closest('fieldset')).getBoundingClientRect();
      // The text as drawn, and its own width before any narrowing.
      const range = document.createRange();
      range.selectNodeContents(e);
      const drawn = range.getBoundingClientRect();
      return { text: e.textContent, right: drawn.right, end: place.right, whole: drawn.left + e.scrollWidth };
    }));
  assert.equal(texts.length, 3 + materials.length + formats.length + links.length);
  for (const { text, right, end } of texts) {
    assert.ok(right <= end + 0.01, `${text} ends at ${right}, its place at ${end}`);
  }
  // The font is wide enough that something had to be narrowed.
  assert.ok(texts.some(({ whole, end }) => whole > end), 'every text fitted as it was');
  await expectPrice(page, '125');
  await page.close();
});

// Without script the page is still the price list: the window as stored,
// disabled, its links plain links, and the table.
test('with script off: the window with its price, the links and the whole table', async () => {
  const page = await openScriptOff();
  await expectStaticPage(page, 'script off');
  assert.equal(await page.$eval('html', (html) => html.dataset.calculator), 'loading');
  if (!firefox) {
    assert.match(await page.$eval('noscript', (e) => e.textContent), /JavaScript/);
    assert.ok(await page.$eval('noscript > .notice', (e) => e.checkVisibility()), 'noscript notice shown');
  }
  const before = opened.length;
  await (await control(page, 'link', links[2][0])).click();
  await openedTabs(before + 1);
  assert.equal(opened.at(-1), shop + links[2][1]);
  await closeOpenedTabs(page);
  await page.close();
});

// Each way the program can fail to start, on a copy of the site or in a
// browser without WebAssembly: the page falls back to its window as stored,
// disabled, the notice, and the table. Where the loader itself never runs
// (both scripts missing, or sent as text, which nosniff refuses to run) the
// page's style sheet shows the notice, a few seconds late. On a phone's
// screen, in a desktop's window and in one less tall than the page, the
// notice is in view.
const bothScripts = () => [...files].filter(([plain]) => plain.endsWith('.js')).map(([, name]) => name);
const failures = [
  ['the WebAssembly missing', (folder) => removeFile(folder, files.get('poster-calculator.wasm'))],
  ['the WebAssembly damaged', (folder) => replaceFile(folder, files.get('poster-calculator.wasm'),
    Buffer.from('\0asm\x01\0\0\0 this is not a module'))],
  ['the program\'s script missing', (folder) => removeFile(folder, files.get('poster-calculator.js'))],
  ['a browser without WebAssembly', null,
    (page) => page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; })],
  ['the loader missing', async (folder) => {
    for (const name of bothScripts()) {
      await removeFile(folder, name);
    }
  }, null, { byStyle: true }],
  ['the loader refused', async () => {}, null, { byStyle: true, serve: { scriptType: 'text/plain' } }],
];
const failureViews = [{ width: 360, height: 640 }, { width: 320, height: 568 }, { width: 1280, height: 800 }];
failures.forEach(([name, change, prepare, { byStyle = false, serve: serving = {} } = {}], index) => {
  test(`with ${name} the page says so, in view, and shows the price table`, async () => {
    const origin = change ? (await servedCopy(change, serving)).server.origin : server.origin;
    // One screen per case, each screen in turn.
    const viewport = failureViews[index % failureViews.length];
    const page = await newPage({ viewport, failing: true });
    await prepare?.(page);
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => document.getElementById('calculator-failed')
      .checkVisibility({ visibilityProperty: true }), { timeout: 20000 });
    assert.equal(await page.$eval('html', (html) => html.dataset.calculator), byStyle ? 'loading' : 'failed');
    assert.match(await page.$eval('#calculator-failed[role=alert]', (e) => e.textContent), /не запустился/);
    const box = await page.$eval('#calculator-failed', (e) => {
      const r = e.getBoundingClientRect();
      return [r.top, r.bottom];
    });
    assert.ok(box[0] >= 0 && box[1] <= viewport.height, `${viewport.width} × ${viewport.height}: the notice at ${box}`);
    await expectStaticPage(page, name);
    assert.deepEqual(page.exceptions, []);
    await page.close();
  });
});

// Zoomed to 200 % on a 1280 × 800 screen the page is 640 CSS pixels wide:
// the window and the whole table still fit across, with nothing to scroll.
test('zoomed to 200 % nothing is cut off', async () => {
  const page = await openCalculator({ viewport: { width: 640, height: 400 } });
  const sizes = await page.evaluate(() => {
    const page = document.documentElement;
    const window = document.getElementById('Form1').getBoundingClientRect();
    const table = document.getElementById('prices');
    return { page: [page.scrollWidth, page.clientWidth], window: [window.left, window.right],
      table: [table.scrollWidth, table.clientWidth] };
  });
  assert.ok(sizes.page[0] <= sizes.page[1], `the page scrolls across: ${sizes.page}`);
  assert.ok(sizes.window[0] >= 0 && sizes.window[1] <= sizes.page[1], `window at ${sizes.window}`);
  assert.ok(sizes.table[0] <= sizes.table[1], `the table scrolls across: ${sizes.table}`);
  await (await control(page, 'radio', materials[5])).click();
  await expectPrice(page, '575');
  await page.close();
});

// A server that sends the WebAssembly as anything but application/wasm
// still gets a working calculator, compiled from the bytes.
test('with the WebAssembly sent as application/octet-stream the calculator works', async () => {
  const { server: copy } = await servedCopy(async () => {}, { wasmType: 'application/octet-stream' });
  const sent = await get(copy.origin, `/${files.get('poster-calculator.wasm')}`);
  assert.equal(sent.headers['content-type'], 'application/octet-stream');
  const page = await newPage();
  await page.goto(`${copy.origin}/`);
  await page.waitForSelector('html[data-calculator="ready"]');
  await (await control(page, 'radio', materials[3])).click();
  await expectPrice(page, '400');
  await page.close();
});

// What nginx sends, asked for directly (no browser in between).
function get(origin, path, headers = {}) {
  return new Promise((resolve, reject) => {
    httpRequest(`${origin}${path}`, { headers }, (response) => {
      response.resume();
      response.on('end', () => resolve(response));
    }).on('error', reject).end();
  });
}

test('the server\'s headers: policy, types, brotli, caching', async () => {
  const page = await get(server.origin, '/', { 'accept-encoding': 'br' });
  const policy = page.headers['content-security-policy'] ?? '';
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval'/);
  assert.match(policy, /default-src 'none'/);
  assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'/);
  // The page's one inline style sheet is allowed by its hash, and only it.
  const sheet = (await readFile(join(site, 'index.html'), 'utf8')).match(/<style[^>]*>([\s\S]*?)<\/style>/)[1];
  assert.match(policy, new RegExp(`style-src 'sha256-${createHash('sha256').update(sheet).digest('base64')
    .replace(/[+/]/g, (c) => `\\${c}`)}'`));
  // Every file of the site: its type (text in UTF-8), how long it may be
  // kept (the page is asked for again each time, a hashed file never
  // changes), and whether it comes precompressed (the font and the icon
  // already are compressed).
  const types = {
    html: ['text/html; charset=utf-8', 'br'],
    css: ['text/css; charset=utf-8', 'br'],
    js: ['text/javascript; charset=utf-8', 'br'],
    txt: ['text/plain; charset=utf-8', 'br'],
    svg: ['image/svg+xml; charset=utf-8', 'br'],
    wasm: ['application/wasm', 'br'],
    woff2: ['font/woff2', undefined],
    png: ['image/png', undefined],
    webmanifest: ['application/manifest+json; charset=utf-8', 'br'],
  };
  // The page and the service worker, whose addresses stay, are asked for
  // again on every visit.
  const paths = ['/', '/sw.js', ...[...files.values()].map((name) => `/${name}`)];
  assert.deepEqual(new Set(paths.map((path) => path.split('.').at(-1))),
    new Set(['/', ...Object.keys(types).filter((ext) => ext !== 'html' && ext !== 'css')]));
  for (const path of paths) {
    const [type, encoding] = types[path === '/' ? 'html' : path.split('.').at(-1)];
    const cache = path === '/' || path === '/sw.js' ? 'no-cache' : 'public, max-age=31536000, immutable';
    const plain = await get(server.origin, path);
    const brotli = await get(server.origin, path, { 'accept-encoding': 'br' });
    const got = (response) => [response.statusCode, response.headers['content-type'],
      response.headers['cache-control'], response.headers['x-content-type-options'],
      response.headers['referrer-policy'], response.headers['content-security-policy']];
    assert.deepEqual(got(plain), [200, type, cache, 'nosniff', 'strict-origin-when-cross-origin', policy], path);
    assert.deepEqual(got(brotli), got(plain), `${path} in brotli`);
    assert.equal(plain.headers['content-encoding'], undefined, path);
    assert.equal(brotli.headers['content-encoding'], encoding, path);
    if (encoding) {
      assert.equal(brotli.headers.vary, 'Accept-Encoding', path);
    }
  }
  // Nothing but the site: not its precompressed files by name, nor anything
  // unknown.
  for (const path of [`/${files.get('start.js')}.br`, '/start.js', '/nginx.conf']) {
    assert.equal((await get(server.origin, path)).statusCode, 404, path);
  }
});

// A visitor's choice made while the program is still loading is kept: the
// program takes the window over as it finds it.
// A link clicked meanwhile opens its page as a plain link does, once.
test('a choice made before the program is ready is kept; a link then is a plain link', async () => {
  const { page, release } = await openLoading();
  await (await control(page, 'radio', materials[3])).click();
  await expectPrice(page, '400', 'the material chosen while loading');
  await (await control(page, 'radio', 'А1')).click();
  // The page prices from its table until the program runs.
  await expectPrice(page, '750', 'the format chosen while loading');
  const before = opened.length;
  await (await control(page, 'link', links[1][0])).click();
  await openedTabs(before + 1);
  await closeOpenedTabs(page);
  release();
  await page.waitForSelector('html[data-calculator="ready"]');
  assert.deepEqual(await checkedItems(page), [materials[3], 'А1']);
  await expectPrice(page, '750');
  await (await control(page, 'radio', 'А3')).click();
  await expectPrice(page, '225');
  // The program's own tab comes after any second one of the first click.
  await (await control(page, 'link', links[0][0])).click();
  await openedTabs(before + 2);
  await closeOpenedTabs(page);
  assert.deepEqual(opened.slice(before), [shop + links[1][1], shop + links[0][1]]);
  await page.close();
});

// The program takes the window over in short tasks, and the page answers
// in between: whatever the visitor picks while it does, the window then
// runs as the visitor left it, priced by the program. The clicks begin as
// the program begins to build (<html data-held>), each the item's own
// click() so that one takes a single turn of the page between two of the
// program's; in Chromium the page runs at a quarter of the speed, so that
// the building spans several of them.
test('choices made while the program takes the window over are kept', async () => {
  const { page, release } = await openLoading();
  if (!firefox) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  const formats = ['А4', 'А3', 'А1'];
  const prices = { А4: '69', А3: '88', А1: '200' };
  const items = {};
  for (const format of formats) {
    items[format] = await control(page, 'radio', format);
  }
  // The page's own turns while the program builds: none if it built in
  // one go.
  await page.evaluate(() => {
    window.turnsWhileHeld = 0;
    const html = document.documentElement;
    (function tick() {
      if (html.dataset.calculator === 'loading') {
        window.turnsWhileHeld += html.hasAttribute('data-held') ? 1 : 0;
        setTimeout(tick, 0);
      }
    }());
  });
  release();
  await page.waitForSelector('html[data-held], html[data-calculator="ready"]');
  let last = null;
  let clicks = 0;
  do {
    last = formats[clicks++ % formats.length];
    await items[last].evaluate((input) => input.click());
  } while (clicks < 300 && await page.$eval('html', (html) => html.dataset.calculator) === 'loading');
  await page.waitForSelector('html[data-calculator="ready"]');
  assert.ok(await page.evaluate(() => window.turnsWhileHeld) > 1,
    'the page took turns between the program\'s slices');
  assert.deepEqual(await checkedItems(page), [materials[0], last]);
  await expectPrice(page, prices[last]);
  const next = formats.find((format) => format !== last);
  await items[next].click();
  await expectPrice(page, prices[next], 'the program prices the next choice');
  assert.deepEqual(await checkedItems(page), [materials[0], next]);
  await page.close();
});

// The window the page shows before its program runs is the window the
// program then runs in: nothing of it moves or changes size.
test('no layout shift while the program starts', async () => {
  const scriptOff = await openScriptOff();
  const withoutScript = await windowBoxes(scriptOff);
  await scriptOff.close();

  const { page, release } = await openLoading();
  if (!firefox) {
    // Every layout shift since the page began, the visitor's own excepted,
    // with what moved, from where to where.
    await page.evaluate(() => {
      window.shifts = [];
      const note = (entries) => {
        for (const entry of entries.filter((e) => !e.hadRecentInput)) {
          const rect = (r) => `${r.x},${r.y} ${r.width}x${r.height}`;
          window.shifts.push(`${entry.value} at ${entry.startTime} ms: ${entry.sources.map((source) =>
            `${source.node?.nodeName}#${source.node?.id ?? ''} ${rect(source.previousRect)} → ${rect(source.currentRect)}`)}`);
        }
      };
      const observer = new PerformanceObserver((list) => note(list.getEntries()));
      observer.observe({ type: 'layout-shift', buffered: true });
      window.noteShifts = () => note(observer.takeRecords());
    });
  }
  const loading = await windowBoxes(page);
  release();
  await page.waitForSelector('html[data-calculator="ready"]');
  const ready = await windowBoxes(page);
  assert.deepEqual(loading, withoutScript, 'script off and loading');
  assert.deepEqual(ready, loading, 'loading and ready');
  if (!firefox) {
    const shifts = await page.evaluate(() => {
      window.noteShifts();
      return window.shifts;
    });
    assert.deepEqual(shifts, [], 'layout shifts');
  }
  await page.close();
});

// In forced colours (Windows' high contrast) the checked item's mark still
// shows: it is not the same picture as an unchecked one's.
test('in forced colours the checked radio item looks checked', async (t) => {
  if (firefox) {
    t.skip('Firefox over WebDriver BiDi cannot emulate forced colours');
    return;
  }
  const page = await openCalculator();
  const session = await page.createCDPSession();
  await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
  assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches));
  const mark = async (name) => {
    const box = await (await control(page, 'radio', name)).boundingBox();
    return page.screenshot({ clip: box });
  };
  const checked = await mark('А2');
  const unchecked = await mark('А3');
  assert.equal(checked.length > 0 && unchecked.length > 0, true);
  assert.notDeepEqual(checked, unchecked);
  // And the mark follows the choice (the mouse away, no focus to show).
  await (await control(page, 'radio', 'А3')).click();
  await expectPrice(page, '88');
  await page.mouse.move(1, 1);
  await page.evaluate(() => document.activeElement?.blur());
  assert.deepEqual(await mark('А3'), checked);
  assert.deepEqual(await mark('А2'), unchecked);
  await session.detach();
  await page.close();
});

test('no console error or warning, no request to another origin', () => {
  assert.deepEqual(complaints, []);
  assert.deepEqual(foreignRequests, []);
});
