// The calculator's web page in Debian's headless Chromium, used as a visitor
// uses it: controls are found by their role and accessible name, clicked
// with the mouse, reached with Tab and the arrow keys. One browser serves
// the whole run; each test opens the page afresh.
//
// WEB_SITE is the built site folder (build-web/site), SHOP_HOST the host
// the links were built with.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, serve } from './browser.mjs';

const site = process.env.WEB_SITE ?? fileURLToPath(new URL('../../build-web/site', import.meta.url));
const shop = `http://${process.env.SHOP_HOST ?? 'www.kalvestro.ru'}`;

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

let server;
let browser;
// Every console message of the page that is an error or a warning, every
// uncaught exception, and every request the page made to another origin.
const complaints = [];
const foreignRequests = [];
// The addresses of the tabs the page opened, in order.
const opened = [];
let openedChanged = () => {};

// A tab the page opened shows up with the address it was opened at; its
// navigation then fails (no host resolves), which changes it no more.
function recordOpened(target) {
  const url = target.url();
  if (target.type() === 'page' && url.startsWith(`${shop}/`)) {
    opened.push(url);
    openedChanged();
  }
}

before(async () => {
  server = await serve(site);
  browser = await launch();
  browser.on('targetcreated', recordOpened);
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// `font`: the bytes the page gets for its font file, in place of its own.
async function openCalculator(viewport = { width: 640, height: 480 }, font = null) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (font) {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.url().endsWith('/tahoma.woff2')) {
        request.respond({ contentType: 'font/ttf', body: font });
      } else {
        request.continue();
      }
    });
  }
  page.on('console', (message) => {
    if (['error', 'warn', 'warning'].includes(message.type())) {
      complaints.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => complaints.push(`exception: ${error.message}`));
  page.on('request', (request) => {
    if (!request.url().startsWith(`${server.origin}/`)) {
      foreignRequests.push(request.url());
    }
  });
  await page.goto(`${server.origin}/`);
  await page.waitForSelector('main:not([hidden])');
  return page;
}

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

// The names of the checked radio items, materials first.
async function checkedItems(page) {
  const checked = (node) => [
    ...(node.role === 'radio' && node.checked === true ? [node.name] : []),
    ...(node.children ?? []).flatMap(checked),
  ];
  return checked(await page.accessibility.snapshot());
}

// The role and name of the control with the keyboard focus.
async function focused(page) {
  const find = (node) => (node.focused ? node : (node.children ?? []).map(find).find(Boolean));
  const node = find(await page.accessibility.snapshot());
  return node && `${node.role} ${node.name}`;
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
    if (other !== page && other.url() !== `${server.origin}/`) {
      await other.close();
    }
  }
  await page.bringToFront();
}

test('first appearance: the window as stored, paper and А2 chosen, price 125', async () => {
  const page = await openCalculator();
  assert.equal(await page.title(), caption);
  assert.equal(await page.$eval('html', (html) => html.lang), 'ru');
  assert.deepEqual(await checkedItems(page), [materials[0], 'А2']);
  await expectPrice(page, '125');
  assert.equal(await (await priceBox(page)).evaluate((e) => e.readOnly), true);

  // Each frame holds its own controls, in order.
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const find = (node, role, name) =>
    node.role === role && node.name === name
      ? node
      : (node.children ?? []).map((c) => find(c, role, name)).find(Boolean);
  const names = (node, role) =>
    node.role === role ? [node.name] : (node.children ?? []).flatMap((c) => names(c, role));
  const frames = [
    ['МАТЕРИАЛ ИЗГОТОВЛЕНИЯ', 'radio', materials],
    ['ФОРМАТ', 'radio', formats],
    ['ПОЛЕЗНЫЕ ССЫЛКИ', 'link', links.map(([name]) => name)],
  ];
  for (const [frame, role, expected] of frames) {
    const group = find(tree, 'group', frame);
    assert.ok(group, `group ${frame}`);
    assert.deepEqual(names(group, role), expected, frame);
  }

  // Where everything stands: the stored layout, in CSS pixels of the
  // window's client area. Labels are as wide as their text.
  const stored = [
    ['group', 'МАТЕРИАЛ ИЗГОТОВЛЕНИЯ', [8, 8, 233, 161]],
    ['group', 'ФОРМАТ', [247, 8, 66, 113]],
    ['textbox', 'Цена', [247, 148, 66, 21]],
    ['group', 'ПОЛЕЗНЫЕ ССЫЛКИ', [8, 175, 305, 130]],
    ...links.map(([name], i) => ['link', name, [18, 192 + 19 * i, null, 13]]),
  ];
  for (const [role, name, bounds] of stored) {
    const box = await (await control(page, role, name)).evaluate((element) => {
      const form = element.closest('main');
      const outer = form.getBoundingClientRect();
      const own = element.getBoundingClientRect();
      const left = outer.left + form.clientLeft;
      const top = outer.top + form.clientTop;
      return [own.left - left, own.top - top, own.width, own.height];
    });
    assert.deepEqual(box.map((v, i) => (bounds[i] === null ? null : v)), bounds, `${role} ${name}`);
  }
  const label = await page.$eval('label[for]', (element) => [element.textContent, element.control.value]);
  assert.deepEqual(label, ['Цена', '125']);
  assert.deepEqual(await page.$eval('main', (m) => [m.clientWidth, m.clientHeight]), [317, 310]);
  await page.close();
});

test('every material and format by mouse shows the price list', async () => {
  const page = await openCalculator();
  for (const [m, material] of materials.entries()) {
    await (await control(page, 'radio', material)).click();
    for (const [f, format] of formats.entries()) {
      await (await control(page, 'radio', format)).click();
      await expectPrice(page, prices[m][f], `${material}, ${format}`);
    }
  }
  await page.close();
});

test('not offered, then another material; re-clicking; the far end of a row', async () => {
  const page = await openCalculator();
  // Each step: what to click (a radio's centre, or the right end of its
  // row), the price then shown, and the choice then checked.
  const steps = [
    ['radio', 'А0', 'НЕТ', [materials[0], 'А0']],
    ['radio', materials[1], '650', [materials[1], 'А0']],
    ['radio', materials[1], '650', [materials[1], 'А0']],
    ['row end', materials[5], '1700', [materials[5], 'А0']],
    ['row end', 'А4', '294', [materials[5], 'А4']],
    ['row end', 'А4', '294', [materials[5], 'А4']],
    ['radio', materials[0], '69', [materials[0], 'А4']],
    ['radio', 'А0', 'НЕТ', [materials[0], 'А0']],
    ['radio', 'А1', '200', [materials[0], 'А1']],
  ];
  for (const [where, name, price, checked] of steps) {
    const radio = await control(page, 'radio', name);
    if (where === 'radio') {
      await radio.click();
    } else {
      const row = await radio.evaluate((e) => {
        const r = e.closest('label').getBoundingClientRect();
        return { x: r.right - 2, y: r.top + r.height / 2 };
      });
      await page.mouse.click(row.x, row.y);
    }
    await expectPrice(page, price, `${where} ${name}`);
    assert.deepEqual(await checkedItems(page), checked, `${where} ${name}`);
  }
  await page.close();
});

test('the price box can be copied from but not changed', async () => {
  const page = await openCalculator();
  await browser.defaultBrowserContext().overridePermissions(server.origin,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const box = await priceBox(page);
  await box.click();
  assert.equal(await focused(page), 'textbox Цена');
  await page.evaluate(() => navigator.clipboard.writeText('999'));
  const edits = [
    ['type', () => page.keyboard.type('7')],
    ['Backspace', () => page.keyboard.press('Backspace')],
    ['Delete', () => page.keyboard.press('Delete')],
    ['paste', () => page.keyboard.press('KeyV', { commands: ['paste'] })],
    ['cut', () => page.keyboard.press('KeyX', { commands: ['selectAll', 'cut'] })],
  ];
  for (const [name, edit] of edits) {
    await page.keyboard.press('End');
    await edit();
    assert.equal(await box.evaluate((e) => e.value), '125', name);
  }
  await page.keyboard.press('KeyC', { commands: ['selectAll', 'copy'] });
  assert.deepEqual(await box.evaluate((e) => [e.selectionStart, e.selectionEnd]), [0, 3]);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '125');
  await page.close();
});

// Plain until the mouse is over it, pure blue and underlined then, black and
// plain after; a click opens the shop's page in one new tab and changes
// nothing in the window.
test('links: the look under the mouse, and a click opens the page in a new tab', async () => {
  const page = await openCalculator();
  // The browser may hand a mouse move to the page with its next frame, so
  // each look is waited for; a wrong one fails showing what it is.
  const expectLook = async (link, wanted, message) => {
    const shown = await page
      .waitForFunction((e, w) => {
        const style = getComputedStyle(e);
        return `${style.color} ${style.textDecorationLine}` === w;
      }, { timeout: 10000 }, link, wanted)
      .then(() => wanted, () => link.evaluate((e) => {
        const style = getComputedStyle(e);
        return `${style.color} ${style.textDecorationLine}`;
      }));
    assert.equal(shown, wanted, message);
  };
  const before = opened.length;
  for (const [i, [name, path]] of links.entries()) {
    const link = await control(page, 'link', name);
    await expectLook(link, 'rgb(0, 0, 0) none', `${name} before`);
    await link.hover();
    await expectLook(link, 'rgb(0, 0, 255) underline', `${name} under the mouse`);
    await page.mouse.move(1, 1);
    await expectLook(link, 'rgb(0, 0, 0) none', `${name} after`);

    await link.click();
    await openedTabs(before + i + 1);
    assert.equal(opened.at(-1), shop + path, name);
    await closeOpenedTabs(page);
  }
  assert.deepEqual(opened.slice(before), links.map(([, path]) => shop + path));
  await expectPrice(page, '125');
  assert.deepEqual(await checkedItems(page), [materials[0], 'А2']);
  await page.close();
});

test('keyboard: Tab order, arrows move the choice round each list, Enter opens a link', async () => {
  const page = await openCalculator();
  await page.bringToFront();
  // Each step: the key, the focused control after it, the price then.
  const steps = [
    ['Tab', `radio ${materials[0]}`, '125'],
    ['ArrowDown', `radio ${materials[1]}`, '200'],
    ['ArrowUp', `radio ${materials[0]}`, '125'],
    ['ArrowUp', `radio ${materials[5]}`, '575'],
    ['ArrowRight', `radio ${materials[0]}`, '125'],
    ['ArrowLeft', `radio ${materials[5]}`, '575'],
    ['ArrowDown', `radio ${materials[0]}`, '125'],
    ['Tab', 'radio А2', '125'],
    ['ArrowDown', 'radio А1', '200'],
    ['ArrowDown', 'radio А0', 'НЕТ'],
    ['ArrowDown', 'radio А4', '69'],
    ['ArrowUp', 'radio А0', 'НЕТ'],
    ['ArrowLeft', 'radio А1', '200'],
    ['Tab', 'textbox Цена', '200'],
    ...links.map(([name]) => ['Tab', `link ${name}`, '200']),
    ['Shift+Tab', `link ${links[4][0]}`, '200'],
  ];
  for (const [key, where, price] of steps) {
    if (key === 'Shift+Tab') {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
    } else {
      await page.keyboard.press(key);
    }
    assert.equal(await focused(page), where, key);
    await expectPrice(page, price, `${key} to ${where}`);
  }
  assert.deepEqual(await checkedItems(page), [materials[0], 'А1']);

  const before = opened.length;
  await page.keyboard.press('Enter');
  await openedTabs(before + 1);
  assert.equal(opened.at(-1), shop + links[4][1]);
  await closeOpenedTabs(page);
  assert.equal(await focused(page), `link ${links[4][0]}`);
  await expectPrice(page, '200');
  await page.close();
});

test('on a narrow screen the whole window is scaled down to fit and still works', async () => {
  const page = await openCalculator({ width: 240, height: 480 });
  const box = await page.$eval('main', (m) => {
    const r = m.getBoundingClientRect();
    return [r.left, r.right, r.width];
  });
  assert.ok(box[0] >= 0 && box[1] <= 240 && box[2] > 200, `window at ${box}`);
  await (await control(page, 'radio', materials[1])).click();
  await expectPrice(page, '200');
  await page.close();
});

// A wider font than the window is laid out for, as a visitor's browser may
// end up with: every caption, item and link still shows whole, the ones too
// wide for their place narrowed to fit it.
test('in a wider font no text is cut off', async () => {
  const wide = await readFile('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf');
  const page = await openCalculator(undefined, wide);
  const texts = await page.$$eval('main legend, main .item span, main [role=link]', (elements) =>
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

test('no console error or warning, no request to another origin', () => {
  assert.deepEqual(complaints, []);
  assert.deepEqual(foreignRequests, []);
});
