// The pictures a reviewer looks at before the web page is released, taken
// in one run: the page on a desktop and on phones (at the browser's default
// font and at 24 pixels, the whole page and the first screen), the price
// table on the narrowest phone, the page with script off, the notice when
// its WebAssembly is missing, the page framed by a shop's page (allowed, at
// a desktop's and a phone's width, and refused), the page offline after
// one visit, and the page in Firefox ESR. The site is served by nginx under
// its built server block, as the tests serve it; the shop's page holds the
// frame and the script exactly as docs/embedding.md gives them. Each
// picture is a PNG with a plain name in OUTDIR, and for each the tool
// prints one line: what it shows and what is worth reading off it (the
// page's width against the screen's, whether the program reached ready,
// the price and whether it is in view, a notice). It checks nothing; a
// picture it could not take is said so, and the run then ends with 1.
// Run by hand:
//   node tests/web/tour.mjs build-web/site OUTDIR

import { cp, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { withFrameAncestors } from '../../web/frame-ancestors.mjs';
import { builtSiteConf, launch, phone, removeFile, serve, serveShop, setDefaultFontSize, siteFiles, visit }
  from './browser.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node tests/web/tour.mjs build-web/site OUTDIR');
  process.exit(2);
}
await mkdir(out, { recursive: true });

const desktop = { width: 1280, height: 800 };
const plastic = '::-p-aria([name="Пластик (2мм) с ламинацией"][role="radio"])';
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// What a page (or the page in a frame) shows, read off in its own terms.
function facts(target) {
  return target.evaluate(() => {
    const root = document.documentElement;
    const shown = (e) => Boolean(e?.checkVisibility({ visibilityProperty: true }));
    const inView = (e) => {
      const r = e.getBoundingClientRect();
      return shown(e) && r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth;
    };
    const box = document.getElementById('edit1');
    const bar = document.getElementById('price-bar');
    const notice = [document.getElementById('calculator-failed'), document.querySelector('noscript > .notice')]
      .find(shown);
    return {
      calculator: root.dataset.calculator ?? '(none)',
      scrollWidth: root.scrollWidth,
      clientWidth: root.clientWidth,
      pageHeight: root.scrollHeight,
      screenHeight: innerHeight,
      price: box?.value ?? null,
      priceAt: !box ? 'no price box' : inView(box) ? 'box in view'
        : inView(bar) ? `bar «${bar.textContent.replace(/\s+/g, ' ').trim()}» in view` : 'OUT OF VIEW',
      notice: notice ? `«${notice.textContent.trim()}» ${inView(notice) ? 'in view' : 'out of view'}` : null,
    };
  });
}

function said(f) {
  return [`calculator=${f.calculator}`,
    `width ${f.scrollWidth} in ${f.clientWidth}${f.scrollWidth > f.clientWidth ? ' (SCROLLS ACROSS)' : ''}`,
    `page ${f.pageHeight} tall on a ${f.screenHeight} screen`,
    f.price === null ? 'no price box' : `price «${f.price}», ${f.priceAt}`,
    f.notice ? `notice ${f.notice}` : 'no notice'].join('; ');
}

// Fonts in, layout and the program's last changes drawn.
async function settle(page) {
  await page.evaluate(() => document.fonts.ready);
  await sleep(300);
}

// The whole page, the viewport stretched to it for the shot. Chromium's
// own capture beyond the viewport would lay the page out again without the
// default font size set for the page (the table and the footer back at 16
// pixels, the page shorter than the picture); a page stretched this way
// keeps it.
function wholePage(page, path) {
  return page.screenshot({ path, fullPage: true, captureBeyondViewport: false });
}

let failures = 0;
async function take(name, what, shoot) {
  try {
    const extra = await shoot(join(out, name));
    console.log(`${name}: ${what}; ${extra}`);
  } catch (error) {
    ++failures;
    console.log(`${name}: ${what}; NOT TAKEN: ${error.message.split('\n')[0]}`);
  }
}

// The page at `viewport`, its program running (or, with script off, as
// the page holds it; or, with ready false, as it stands once loaded);
// defaultFontSize is the browser's setting.
async function open(browser, origin, viewport, { defaultFontSize = null, script = true, ready = script } = {}) {
  const page = await browser.newPage();
  if (defaultFontSize) {
    await setDefaultFontSize(page, defaultFontSize);
  }
  if (!script) {
    await page.setJavaScriptEnabled(false);
  }
  await page.setViewport(viewport);
  await page.goto(`${origin}/`);
  if (ready) {
    await page.waitForSelector('html[data-calculator="ready"]', { timeout: 20000 });
  }
  await settle(page);
  return page;
}

async function clickPlastic(page) {
  await (await page.waitForSelector(plastic)).click();
  await page.waitForFunction(() => document.getElementById('edit1').value === '400', { timeout: 10000 })
    .catch(() => {});
  await settle(page);
}

// A shop's page as a shop writes it: its heading and text, and where the
// calculator goes, the frame and the script of docs/embedding.md.
function shopPageHtml(calculatorOrigin) {
  return `<!DOCTYPE html>
<html lang="ru"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Плакаты на заказ</title>
<style>body{margin:0 auto;max-width:60rem;padding:1rem;font-family:sans-serif;background:#f4f1ea}</style>
</head><body>
<h1>Плакаты на заказ</h1>
<p>Выберите материал и формат плаката: цена появится сразу.</p>
<iframe data-poster-calculator src="${calculatorOrigin}/"
        title="Калькулятор плакатов на заказ" referrerpolicy="origin"
        style="display:block;width:100%;max-width:40rem;height:560px;border:0"></iframe>
<script src="/poster-calculator-frame.js" defer></script>
<p>Текст магазина под калькулятором.</p>
</body></html>`;
}

// The shop's page at `viewport` and, once the frame's script has made the
// frame as tall as the page it holds (or after a while), that page's facts
// and the two heights.
async function openShop(browser, shop, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(`${shop.origin}/`);
  const frame = page.frames().find((f) => f !== page.mainFrame());
  const ready = await frame.waitForSelector('html[data-calculator="ready"]', { timeout: 10000 })
    .then(() => true, () => false);
  let heights = null;
  for (const end = Date.now() + (ready ? 5000 : 1000); Date.now() < end; await sleep(100)) {
    const element = await page.$eval('iframe', (e) => e.getBoundingClientRect().height);
    const content = await frame.evaluate(() => Math.ceil(document.body.getBoundingClientRect().height))
      .catch(() => null);
    heights = { element, content };
    if (content !== null && Math.abs(element - content) <= 1) break;
  }
  await settle(page);
  const inside = ready ? await facts(frame) : null;
  const framed = await frame.evaluate(() => Boolean(document.getElementById('Form1'))).catch(() => false);
  return { page, inside, framed, heights };
}

const work = await mkdtemp(join(tmpdir(), 'tour-'));
const conf = builtSiteConf(site);
const servers = [];
const shops = [];
const browsers = [];
try {
  const server = await serve(site, { nginxConf: conf });
  servers.push(server);
  const chromium = await launch('chromium');
  browsers.push(chromium);

  await take('desktop-running.png', '1280 × 800, mouse, the program running, full page', async (path) => {
    const page = await open(chromium, server.origin, desktop);
    await wholePage(page, path);
    return said(await facts(page));
  });

  for (const [width, height] of [[360, 640], [320, 568]]) {
    for (const font of [16, 24]) {
      const name = `phone-${width}-font${font}`;
      const what = `${width} × ${height} phone, touch, default font ${font}, running`;
      let page = null;
      await take(`${name}-screen.png`, `${what}, the first screen`, async (path) => {
        page = await open(chromium, server.origin, phone(width, height), { defaultFontSize: font });
        await page.screenshot({ path });
        return said(await facts(page));
      });
      await take(`${name}-full.png`, `${what}, full page`, async (path) => {
        if (!page) throw new Error('the page did not open');
        await wholePage(page, path);
        return said(await facts(page));
      });
      await page?.close();
    }
  }

  await take('phone-320-font24-table.png', '320 × 568 phone, default font 24, script off: the price table, full page',
    async (path) => {
      const page = await open(chromium, server.origin, phone(320, 568), { defaultFontSize: 24, script: false });
      await wholePage(page, path);
      const cells = await page.$$eval('#prices td, #prices tbody th', (all) =>
        all.filter((c) => c.scrollWidth > c.clientWidth).map((c) => c.textContent));
      const seen = said(await facts(page));
      await page.close();
      return `${seen}; cells wider than their box: ${cells.join(', ') || 'none'}`;
    });

  await take('desktop-script-off.png', '1280 × 800, script off, full page', async (path) => {
    const page = await open(chromium, server.origin, desktop, { script: false });
    await wholePage(page, path);
    return said(await facts(page));
  });

  await take('phone-360-wasm-missing.png', '360 × 640 phone, the site without its .wasm: the failure notice, first screen',
    async (path) => {
      const copy = join(work, 'without-wasm');
      await cp(site, copy, { recursive: true });
      await removeFile(copy, (await siteFiles(copy)).get('poster-calculator.wasm'));
      const broken = await serve(copy, { nginxConf: conf });
      servers.push(broken);
      const page = await open(chromium, broken.origin, phone(360, 640), { ready: false });
      await page.waitForFunction(() => document.getElementById('calculator-failed')
        .checkVisibility({ visibilityProperty: true }), { timeout: 20000 });
      await settle(page);
      await page.screenshot({ path });
      return said(await facts(page));
    });

  // The shop allowed to frame the page (its origin added to the built
  // block's frame-ancestors, as --embed-origin writes it) and one that is
  // not (the block as built). A shop's origin must be in the policy before
  // the calculator's nginx starts, so its page asks for the address later.
  let framedBy = null;
  const allowedShop = await serveShop(() => shopPageHtml(framedBy.origin));
  const refusedShop = await serveShop(() => shopPageHtml(server.origin));
  shops.push(allowedShop, refusedShop);
  const embedConf = join(work, 'nginx-embed.conf');
  await writeFile(embedConf, withFrameAncestors(await readFile(conf, 'utf8'), [allowedShop.origin]));
  framedBy = await serve(site, { nginxConf: embedConf });
  servers.push(framedBy);
  for (const [name, viewport, what] of [
    ['framed-1024.png', { width: 1024, height: 800 }, 'a shop\'s page 1024 wide, allowed, framing the page'],
    ['framed-phone-360.png', phone(360, 640), 'a shop\'s page on a 360 × 640 phone, allowed, framing the page'],
    ['framed-refused.png', { width: 1024, height: 800 }, 'a shop\'s page 1024 wide on an origin not allowed'],
  ]) {
    await take(name, `${what}, full page`, async (path) => {
      const shop = name === 'framed-refused.png' ? refusedShop : allowedShop;
      const { page, inside, framed, heights } = await openShop(chromium, shop, viewport);
      await wholePage(page, path);
      const parent = await facts(page);
      await page.close();
      return [`shop's page width ${parent.scrollWidth} in ${parent.clientWidth}`,
        `frame ${heights.element} tall, its page ${heights.content ?? '(unreadable)'}`,
        framed ? `in the frame: ${said(inside ?? {})}` : 'the calculator is not shown in the frame'].join('; ');
    });
  }

  await take('offline-after-visit.png', '1280 × 800, server stopped after one visit, reloaded, «Пластик» clicked, full page',
    async (path) => {
      const once = await serve(site, { nginxConf: conf });
      servers.push(once);
      const page = await visit(chromium, once.origin);
      await page.setViewport(desktop);
      await once.stop();
      servers.splice(servers.indexOf(once), 1);
      await page.reload();
      await page.waitForSelector('html[data-calculator="ready"]', { timeout: 20000 });
      await clickPlastic(page);
      await wholePage(page, path);
      return said(await facts(page));
    });

  await take('firefox-desktop-plastic.png', 'Firefox ESR, 1280 × 800, running, «Пластик» clicked, full page',
    async (path) => {
      const firefox = await launch('firefox');
      browsers.push(firefox);
      const page = await open(firefox, server.origin, desktop);
      await clickPlastic(page);
      await wholePage(page, path);
      return said(await facts(page));
    });
} finally {
  for (const browser of browsers) {
    await browser.close();
  }
  for (const server of servers) {
    await server.stop();
  }
  for (const shop of shops) {
    shop.server.close();
  }
  await rm(work, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
