// Takes the README's picture of the web page as headless Chromium draws it,
// the site served by nginx as a host serves it: with script off (the page
// as it is before its program runs, or without it: the window, the notice
// and the whole price list), or with `--running` the window alone once its
// program runs, with a little of the page around it.
//   node tests/web/screenshot.mjs build-web/site docs/web-screenshot.png [scale] [--running]

import { builtSiteConf, launch, serve } from './browser.mjs';

const args = process.argv.slice(2);
const running = args.includes('--running');
const [site = 'build-web/site', output = 'docs/web-screenshot.png', scale = '1'] =
  args.filter((a) => a !== '--running');
const server = await serve(site, { nginxConf: builtSiteConf(site) });
const browser = await launch('chromium');
try {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(running);
  await page.setViewport({ width: running ? 360 : 680, height: 350, deviceScaleFactor: Number(scale) });
  await page.goto(`${server.origin}/`);
  if (running) {
    await page.waitForSelector('html[data-calculator="ready"]');
    const box = await page.$eval('#Form1', (m) => {
      const r = m.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    const margin = 8;
    await page.screenshot({
      path: output,
      clip: { x: box.x - margin, y: box.y - margin, width: box.width + 2 * margin,
        height: box.height + 2 * margin },
    });
  } else {
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: output, fullPage: true });
  }
} finally {
  await browser.close();
  await server.stop();
}
