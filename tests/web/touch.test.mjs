// The calculator's page on phones, in Chromium with touch emulation, served
// by nginx under the site's own server block: the window in its touch layout
// across the phone's width, no wider; every radio row and link at least
// 44 × 44 CSS pixels; text at least 16 pixels, following the browser's
// default font size, and at that size and at 24 every text whole inside
// its control, before the program runs too, and where the program then
// shows it; the whole window on a 360 × 640 screen; a tap prices;
// turning the phone keeps the choice and the price. On a desktop's screen
// the designed window stays exactly as the page's own style sheet places it.
//
// WEB_SITE is the built site folder (build-web/site).

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, phone, serve, setDefaultFontSize } from './browser.mjs';

const site = process.env.WEB_SITE ?? fileURLToPath(new URL('../../build-web/site', import.meta.url));
const materials = ['Бумага с ламинацией', 'Самоклеющаяся пленка',
  'Самоклеющаяся пленка с ламинацией', 'Пластик (2мм) с ламинацией',
  'Банерная ткань с 4 люверсами', 'Банер на деревянной раме'];
const formats = ['А4', 'А3', 'А2', 'А1', 'А0'];

const desktop = { width: 1280, height: 800 };

let server;
let browser;

before(async () => {
  server = await serve(site);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// The page, its program running (or, with script off, as the page holds it).
// defaultFontSize is the browser's setting, as a visitor sets it.
async function open(viewport, { defaultFontSize = null, script = true } = {}) {
  const page = await browser.newPage();
  if (defaultFontSize) {
    await setDefaultFontSize(page, defaultFontSize);
  }
  await page.setJavaScriptEnabled(script);
  await page.setViewport(viewport);
  await page.goto(`${server.origin}/`);
  if (script) {
    await page.waitForSelector('html[data-calculator="ready"]');
  }
  return page;
}

// What a visitor meets: the page's width against its scrolling width, the
// window's box, every target (a radio item's whole row, each link) and the
// size of every text in the window.
function measure(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const form = document.getElementById('Form1');
    return {
      scrollWidth: document.documentElement.scrollWidth,
      clientWidth: document.documentElement.clientWidth,
      window: box(form),
      targets: [...form.querySelectorAll('label.item, a')]
        .map((e) => ({ name: e.textContent.replace(/\s+/g, ' ').trim(), ...box(e) })),
      textSizes: [...form.querySelectorAll('legend, .item span, a, label[for], input[type=text]')]
        .map((e) => parseFloat(getComputedStyle(e).fontSize)),
    };
  });
}

function item(page, text) {
  return page.waitForSelector(`::-p-xpath(//label[contains(@class, "item")][normalize-space() = "${text}"])`);
}

async function expectPrice(page, text, message) {
  const shown = await page
    .waitForFunction((wanted) => document.getElementById('edit1').value === wanted, { timeout: 10000 }, text)
    .then(() => text, () => page.$eval('#edit1', (e) => e.value));
  assert.equal(shown, text, message);
}

function checkedItems(page) {
  return page.$$eval('#Form1 input[type=radio]:checked',
    (inputs) => inputs.map((input) => input.closest('label').textContent.trim()));
}

// The targets' boxes must not cover one another.
function overlapping(targets) {
  const pairs = [];
  for (let i = 0; i < targets.length; ++i) {
    for (let j = i + 1; j < targets.length; ++j) {
      const [a, b] = [targets[i], targets[j]];
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) {
        pairs.push(`${a.name} / ${b.name}`);
      }
    }
  }
  return pairs;
}

test('on phones: the whole width and no more, 44-pixel targets, 16-pixel text, the window in view', async () => {
  const cases = [
    { viewport: phone(360, 640), script: true, textSize: 16, wholeWindow: true },
    { viewport: phone(320, 568), script: true, textSize: 16, wholeWindow: false },
    { viewport: phone(360, 640), script: false, textSize: 16, wholeWindow: true },
    { viewport: phone(320, 568), script: false, textSize: 16, wholeWindow: false },
    // A default font of 24: larger text, the page may scroll down, never across.
    { viewport: phone(360, 640), script: true, textSize: 24, wholeWindow: false },
    { viewport: phone(360, 640), script: false, textSize: 24, wholeWindow: false },
    { viewport: phone(320, 568), script: false, textSize: 24, wholeWindow: false },
  ];
  for (const c of cases) {
    const what = `${c.viewport.width} × ${c.viewport.height}, script ${c.script ? 'on' : 'off'}, default font ${c.textSize}`;
    const page = await open(c.viewport, { script: c.script, defaultFontSize: c.textSize === 16 ? null : c.textSize });
    const m = await measure(page);
    assert.ok(m.scrollWidth <= m.clientWidth, `${what}: the page scrolls across (${m.scrollWidth} > ${m.clientWidth})`);
    assert.ok(m.window.left >= 0 && m.window.right <= c.viewport.width, `${what}: the window at ${m.window.left}…${m.window.right}`);
    assert.ok(m.window.width >= c.viewport.width - 1, `${what}: the window ${m.window.width} wide, not the screen's width`);
    if (c.wholeWindow) {
      assert.ok(m.window.top >= 0 && m.window.bottom <= c.viewport.height, `${what}: the window from ${m.window.top} to ${m.window.bottom}`);
    }
    assert.equal(m.targets.length, 6 + 5 + 6, what);
    for (const t of m.targets) {
      assert.ok(t.width >= 44 && t.height >= 44, `${what}: ${t.name} is ${t.width} × ${t.height}`);
    }
    assert.deepEqual(overlapping(m.targets), [], `${what}: targets over one another`);
    if (!c.script) {
      // The notice that says why the window is disabled, in view.
      const notice = await page.$eval('noscript > .notice', (e) => {
        const r = e.getBoundingClientRect();
        return [r.top, r.bottom];
      });
      assert.ok(notice[0] >= 0 && notice[1] <= c.viewport.height, `${what}: the notice at ${notice}`);
    }
    // The page's own link, below the table, follows the same rules.
    const licence = await page.$eval('footer a', (a) => [a.getBoundingClientRect().height,
      parseFloat(getComputedStyle(a).fontSize)]);
    assert.ok(licence[0] >= 44 && licence[1] >= c.textSize, `${what}: the licence's link ${licence}`);
    const smallest = Math.min(...m.textSizes);
    assert.ok(smallest >= c.textSize && smallest <= c.textSize * 1.1, `${what}: the smallest text is ${smallest} pixels`);
    await page.close();
  }
});

// On both phones, at the default font and at 24, every text of the window
// sits whole inside its control and inside the window, with the program
// running and before it runs (script off, the page's own layout): a radio
// item's caption too wide for its row even narrowed goes on in a second
// line of the row, a link's lines are the ones the program broke it into,
// however narrowed. The place of a narrowed text's element is its box as
// laid out, wider than the box it is drawn narrowed into. And the program,
// taking over, moves no control and no line of text by more than a pixel.
test('on phones every text sits whole inside its control, before the program runs too, and stays there', async () => {
  for (const [width, height] of [[320, 568], [360, 640]]) {
    for (const font of [16, 24]) {
      const seen = [];
      for (const script of [false, true]) {
        const what = `${width} × ${height}, default font ${font}, script ${script ? 'on' : 'off'}`;
        const page = await open(phone(width, height), { defaultFontSize: font === 16 ? null : font, script });
        const texts = await page.$$eval('#Form1 legend, #Form1 .item span, #Form1 a, #Form1 label[for]', (elements) => {
          const form = document.getElementById('Form1').getBoundingClientRect();
          return elements.map((e) => {
            const control = e.closest('.item') ?? (e.localName === 'legend' ? e.parentElement : e);
            const r = control.getBoundingClientRect();
            const place = { left: Math.max(r.left, form.left), top: Math.max(r.top, form.top),
              right: Math.min(r.left + control.offsetWidth, form.right), bottom: Math.min(r.top + control.offsetHeight, form.bottom) };
            const range = document.createRange();
            range.selectNodeContents(e);
            const lines = [...range.getClientRects()].filter((q) => q.width > 0);
            const outside = lines.filter((q) => q.left < place.left - 0.5
              || q.right > place.right + 0.5 || q.top < place.top - 0.5 || q.bottom > place.bottom + 0.5);
            return { text: e.textContent.replace(/\s+/g, ' '), place, outside: outside.map((q) => `${q.left}…${q.right} × ${q.top}…${q.bottom}`),
              // Where the control and each line of its text stand (a line's right end aside: a
              // line the page wrapped keeps its space).
              at: [r.left, r.top, r.bottom, ...lines.flatMap((q) => [q.left, q.top, q.bottom])] };
          });
        });
        assert.equal(texts.length, 3 + materials.length + formats.length + 6 + 1, what);
        for (const { text, place, outside } of texts) {
          assert.deepEqual(outside, [], `${what}: "${text}" beyond ${place.left}…${place.right} × ${place.top}…${place.bottom}`);
        }
        seen.push(texts);
        await page.close();
      }
      const [before, running] = seen;
      before.forEach(({ text, at }, i) => {
        const moved = at.length !== running[i].at.length || at.some((x, j) => Math.abs(x - running[i].at[j]) > 1);
        assert.ok(!moved, `${width} × ${height}, default font ${font}: "${text}" moved from ${at} to ${running[i].at}`);
      });
    }
  }
});

// Phones come in every width: the window the page holds before its program
// runs is the one the program then shows, nothing moved, between the
// widths the page's style sheet was laid out for too.
test('on a phone of any width nothing moves when the program starts', async () => {
  for (const width of [340, 390, 412, 470]) {
    const boxes = [];
    for (const script of [false, true]) {
      const page = await open(phone(width, 800), { script });
      boxes.push(await page.$$eval('#Form1, #Form1 *', (elements) => elements.map((e) => {
        const r = e.getBoundingClientRect();
        return `${e.id} ${r.left},${r.top},${r.width},${r.height}`;
      })));
      await page.close();
    }
    assert.deepEqual(boxes[1], boxes[0], `${width} pixels across`);
  }
});

test('a tap prices, and turning the phone keeps the choice and the price', async () => {
  const page = await open(phone(360, 640));
  await (await item(page, materials[3])).tap();
  await expectPrice(page, '400', 'after a tap on the fourth material');
  await (await item(page, formats[4])).tap();
  await expectPrice(page, '1450', 'after a tap on А0');
  for (const [viewport, width] of [[phone(640, 360), 317], [phone(360, 640), 360]]) {
    await page.setViewport(viewport);
    await page.waitForFunction((w) => Math.round(document.getElementById('Form1').getBoundingClientRect().width) >= w
      && Math.round(document.getElementById('Form1').getBoundingClientRect().width) <= w + 2, {}, width);
    assert.deepEqual(await checkedItems(page), [materials[3], formats[4]], `${viewport.width} × ${viewport.height}`);
    await expectPrice(page, '1450', `${viewport.width} × ${viewport.height}`);
  }
  await page.close();
});

// A tap is one click: a link tapped once opens once, and rows tapped one
// after the other each check their own item, none taken for the second
// press of a double click.
test('a tap is one click, never a double click', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.openedByTap = [];
    window.open = (url) => {
      window.openedByTap.push(url);
      return null;
    };
  });
  await page.setViewport(phone(360, 640));
  await page.goto(`${server.origin}/`);
  await page.waitForSelector('html[data-calculator="ready"]');
  const link = await page.waitForSelector('::-p-xpath(//a[normalize-space() = "Интернет-магазин"])');
  await link.tap();
  await page.waitForFunction(() => window.openedByTap.length > 0);
  assert.deepEqual(await page.evaluate(() => window.openedByTap),
    [await link.evaluate((a) => a.href)]);
  for (const [material, price] of [[materials[1], '200'], [materials[2], '275'], [materials[1], '200']]) {
    await (await item(page, material)).tap();
    await expectPrice(page, price, `after a tap on ${material}`);
  }
  assert.equal(await page.evaluate(() => window.openedByTap.length), 1);
  await page.close();
});

test('on a desktop the designed window is where the page places it before the program runs', async () => {
  const boxes = async (page) => page.$$eval('#Form1, #Form1 [id]', (elements) => elements.map((e) => {
    const r = e.getBoundingClientRect();
    return `${e.id} ${r.left} ${r.top} ${r.width} ${r.height}`;
  }));
  const running = await open(desktop);
  const held = await open(desktop, { script: false });
  const [a, b] = [await boxes(running), await boxes(held)];
  assert.deepEqual(a, b);
  const form = await running.$eval('#Form1', (e) => [e.clientWidth, e.clientHeight]);
  assert.deepEqual(form, [317, 310]);
  await running.close();
  await held.close();
});

// The price table on a phone, at the browser's default font and at 24: the
// page no wider than the screen, every price whole inside its cell and on
// screen, and still a table of 30 prices to screen readers (each price a
// cell, each material a row header, each format a column header).
test('on phones the price table is whole: every price inside its cell, still a table', async () => {
  for (const [width, height] of [[320, 568], [360, 640]]) {
    for (const font of [16, 24]) {
      const what = `${width} × ${height}, default font ${font}`;
      const page = await open(phone(width, height), { defaultFontSize: font === 16 ? null : font });
      const m = await page.evaluate(() => ({
        scrollWidth: document.documentElement.scrollWidth,
        clientWidth: document.documentElement.clientWidth,
        cells: [...document.querySelectorAll('#prices td, #prices tbody th')].map((cell) => {
          const range = document.createRange();
          range.selectNodeContents(cell);
          const text = range.getBoundingClientRect();
          const box = cell.getBoundingClientRect();
          const style = getComputedStyle(cell);
          return {
            text: cell.textContent,
            textLeft: text.left,
            textRight: text.right,
            left: box.left + parseFloat(style.paddingLeft),
            right: box.right - parseFloat(style.paddingRight),
            overflows: cell.scrollWidth > cell.clientWidth,
          };
        }),
      }));
      assert.ok(m.scrollWidth <= m.clientWidth, `${what}: the page scrolls across (${m.scrollWidth} > ${m.clientWidth})`);
      assert.equal(m.cells.length, 36, what);
      for (const c of m.cells) {
        assert.ok(!c.overflows && c.textLeft >= c.left - 0.5 && c.textRight <= c.right + 0.5 && c.right <= m.clientWidth,
          `${what}: "${c.text}" at ${c.textLeft}…${c.textRight} in ${c.left}…${c.right}`);
      }
      const roles = {};
      for (const role of ['table', 'row', 'columnheader', 'rowheader', 'cell']) {
        roles[role] = (await page.$$(`::-p-aria([role="${role}"])`)).length;
      }
      assert.deepEqual(roles, { table: 1, row: 7, columnheader: 6, rowheader: 6, cell: 30 }, what);
      await page.close();
    }
  }
});

// On a screen too short for the whole window, the price is in view while
// the visitor chooses: the bar at the screen's foot shows each new price
// after a tap, and goes once the price box itself is in view. The price
// box stays in its place.
test('on a short screen the price is in view after a tap', async () => {
  const cases = [
    { viewport: phone(360, 640), defaultFontSize: 24 },
    { viewport: phone(320, 568), defaultFontSize: 24 },
  ];
  for (const c of cases) {
    const what = `${c.viewport.width} × ${c.viewport.height}, default font ${c.defaultFontSize ?? 16}`;
    const page = await open(c.viewport, { defaultFontSize: c.defaultFontSize });
    const home = await page.$eval('#edit1', (e) => e.getBoundingClientRect().top + scrollY);
    assert.ok(home > c.viewport.height - 48, `${what}: the price box at ${home} is in view anyway`);
    for (const [name, price] of [[materials[3], '400'], [formats[4], '1450'], [materials[0], 'НЕТ']]) {
      await (await item(page, name)).tap();
      await expectPrice(page, price, `${what}: after a tap on ${name}`);
      const bar = await page.waitForFunction((wanted) => {
        const e = document.getElementById('price-bar');
        return !e.hidden && document.getElementById('price-bar-value').textContent === wanted && e;
      }, { timeout: 10000 }, price).catch(() => null);
      assert.ok(bar, `${what}: no bar with ${price} after a tap on ${name}`);
      const box = await bar.evaluate((e) => [e.getBoundingClientRect().top, e.getBoundingClientRect().bottom]);
      assert.ok(box[0] >= 0 && box[1] <= c.viewport.height, `${what}: the bar at ${box}`);
    }
    // Scrolled to the box, and past it to the table: no bar.
    for (const [what2, target] of [['the price box', '#edit1'], ['the table', '#prices']]) {
      await page.$eval(target, (e) => e.scrollIntoView({ block: 'start' }));
      const gone = await page.waitForFunction(() => document.getElementById('price-bar').hidden, { timeout: 10000 })
        .then(() => true, () => false);
      assert.ok(gone, `${what}: the bar still shows, scrolled to ${what2}`);
    }
    assert.equal(await page.$eval('#edit1', (e) => e.getBoundingClientRect().top + scrollY), home);
    await page.close();
  }
});
