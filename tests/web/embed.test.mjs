// The calculator in a shop's own page: an iframe on another origin, with
// the script a shop pastes beside it (web/embed/poster-calculator-frame.js,
// docs/embedding.md). The calculator's site is served by nginx under its
// own server block; the shop's page by a small server of this test on
// another port of 127.0.0.1, which is another origin.
//
// Allowed (its origin in the policy's frame-ancestors, as
// scripts/build-web.sh --embed-origin writes it): the frame shows the
// window and prices a click, the page's size messages arrive from the
// calculator's origin and the shop's script makes the frame that tall, at
// a desktop's width and a phone's, the table closed too; a link opens the
// shop's page in a new tab. Not allowed (the block as built, 'self' only):
// the browser refuses to show the page in the frame.
//
// WEB_SITE is the built site folder, NGINX_CONF its server block,
// BROWSER_ENGINE chromium or firefox, SHOP_HOST the links' host.

import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { withFrameAncestors } from '../../web/frame-ancestors.mjs';
import { builtSiteConf, engine, launch, serve, serveShop } from './browser.mjs';

const site = process.env.WEB_SITE ?? fileURLToPath(new URL('../../build-web/site', import.meta.url));
const shop = `http://${process.env.SHOP_HOST ?? 'www.kalvestro.ru'}`;

let browser;
let shopPage;
let allowed;
let refused;
let work;

// The shop's page: a heading, the frame as docs/embedding.md gives it, the
// shop's script, and a listener of the test's own that keeps every size
// message with the origin it came from.
function shopPageHtml(calculatorOrigin) {
  return `<!DOCTYPE html>
<html lang="ru"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Магазин</title>
<style>body{margin:0} iframe{display:block;width:100%;height:200px;border:0}</style>
<script>
window.sizes = [];
window.frameLoads = 0;
addEventListener('message', (event) => {
  if (event.data && event.data.type === 'poster-calculator:size') {
    window.sizes.push({ origin: event.origin, height: event.data.height });
  }
});
</script></head><body>
<h1>Плакаты</h1>
<iframe data-poster-calculator src="${calculatorOrigin}/" title="Калькулятор плакатов на заказ"
  referrerpolicy="origin" onload="window.frameLoads += 1"></iframe>
<script src="/poster-calculator-frame.js" defer></script>
</body></html>`;
}

before(async () => {
  work = await mkdtemp(join(tmpdir(), 'embed-test-'));
  // The shop's origin must be in the calculator's policy before nginx
  // starts, so each shop's page asks for its calculator's address, once both run.
  const shopAllowed = await serveShop(() => shopPageHtml(allowed.calculator.origin));
  const shopRefused = await serveShop(() => shopPageHtml(refused.calculator.origin));
  const conf = join(work, 'nginx.conf');
  await writeFile(conf, withFrameAncestors(await readFile(builtSiteConf(site), 'utf8'), [shopAllowed.origin]));
  const calculatorAllowed = await serve(site, { nginxConf: conf });
  const calculatorRefused = await serve(site, { nginxConf: builtSiteConf(site) });
  allowed = { shop: shopAllowed, calculator: calculatorAllowed };
  refused = { shop: shopRefused, calculator: calculatorRefused };
  browser = await launch();
});

after(async () => {
  await browser?.close();
  for (const pair of [allowed, refused]) {
    await pair?.calculator.stop();
    pair?.shop.server.close();
  }
  await rm(work, { recursive: true, force: true });
});

// The shop's page at `viewport`, and the calculator's frame in it.
async function openShop(pair, viewport) {
  shopPage = await browser.newPage();
  await shopPage.setViewport(viewport);
  await shopPage.goto(`${pair.shop.origin}/`);
  await shopPage.waitForFunction(() => window.frameLoads > 0);
  const frame = shopPage.frames().find((f) => f !== shopPage.mainFrame());
  return { page: shopPage, frame };
}

// The frame's height on the shop's page, the last size message, and the
// calculator's page height as it measures it itself.
async function heights(page, frame) {
  const [element, last] = await page.evaluate(() => [
    document.querySelector('iframe').getBoundingClientRect().height, window.sizes.at(-1)]);
  const content = await frame.evaluate(() => ({
    body: Math.ceil(document.body.getBoundingClientRect().height),
    scrolls: document.documentElement.scrollHeight > document.documentElement.clientHeight,
  }));
  return { element, last, ...content };
}

// Waits for the frame to have taken the height the calculator last sent,
// that height being the calculator's page's own. Both are read together
// until they agree: just after a change the frame still holds the last
// height sent, and the new one is on its way.
async function expectFitted(page, frame, what) {
  let h;
  for (const end = Date.now() + 10000; Date.now() < end;) {
    h = await heights(page, frame);
    if (h.last && h.last.height === h.body && h.element === h.last.height) break;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.ok(h.last, `${what}: no size message`);
  assert.equal(h.last.origin, allowed.calculator.origin, `${what}: a size message from elsewhere`);
  assert.equal(h.last.height, h.body, `${what}: the height sent, against the page's`);
  assert.equal(h.element, h.last.height, `${what}: the frame's height, against the one sent`);
  assert.equal(h.scrolls, false, `${what}: the frame scrolls inside`);
  return h.last.height;
}

// A tab the page opened, by its address (Firefox shows its failed load on
// an error page that names it).
function openedUrl(t) {
  const url = t.url();
  return url.startsWith('about:neterror?')
    ? new URLSearchParams(url.slice(url.indexOf('?') + 1)).get('u') ?? url : url;
}

const views = [
  { name: 'a desktop', viewport: { width: 1280, height: 800 }, touch: false },
  { name: 'a phone', viewport: { width: 360, height: 640 }, touch: true },
];
for (const { name, viewport, touch } of views) {
  test(`on ${name}, framed by an allowed site: the window, its size, a click prices, a link opens a tab`, async () => {
    const { page, frame } = await openShop(allowed, viewport);
    await frame.waitForSelector('html[data-calculator="ready"]');
    // The designed window, framed; or the touch layout within the frame's
    // width (less the shop page's scroll bar, where it has one; under 360 the
    // layout is the one laid out for 320).
    const [width, room] = await frame.$eval('#Form1', (form) =>
      [form.getBoundingClientRect().width, document.documentElement.clientWidth]);
    assert.ok(touch ? width >= 320 && width <= room : width >= 317 && width <= 321, `the window ${width} wide in ${room}`);
    const open = await expectFitted(page, frame, 'at start');

    const radio = await frame.waitForSelector('::-p-aria([name="Пластик (2мм) с ламинацией"][role="radio"])');
    await radio.click();
    await frame.waitForFunction(() => document.getElementById('edit1').value === '400', { timeout: 10000 });

    await (await frame.waitForSelector('#prices summary')).click();
    await frame.waitForFunction(() => !document.getElementById('prices').open);
    const closed = await expectFitted(page, frame, 'the table closed');
    assert.ok(closed < open, `closed ${closed}, open ${open}`);

    const opened = browser.waitForTarget((t) => openedUrl(t).startsWith(`${shop}/`), { timeout: 10000 });
    await (await frame.waitForSelector('::-p-aria([name="Интернет-магазин"][role="link"])')).click();
    const tab = await opened;
    assert.equal(openedUrl(tab), `${shop}/?uid=00065958`);
    await (await tab.page())?.close();
    // The shop's page itself stays where it was.
    assert.equal(page.url(), `${allowed.shop.origin}/`);
    await page.close();
  });
}

test('framed by a site the policy does not name: the browser refuses the frame', async () => {
  const { page, frame } = await openShop(refused, { width: 1280, height: 800 });
  // The refused frame holds the browser's own error page, or nothing.
  const window = await frame.evaluate(() => Boolean(document.getElementById('Form1'))).catch(() => false);
  assert.equal(window, false, 'the calculator shows in the frame');
  assert.deepEqual(await page.evaluate(() => window.sizes), []);
  await page.close();
});

test('the size message goes to the parent only: a page of the calculator\'s own, on top, posts nothing', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.posted = [];
    const post = window.postMessage.bind(window);
    window.postMessage = (...args) => {
      window.posted.push(args);
      return post(...args);
    };
  });
  await page.goto(`${allowed.calculator.origin}/`);
  await page.waitForSelector('html[data-calculator="ready"]');
  assert.deepEqual(await page.evaluate(() => window.posted), [], engine);
  await page.close();
});
