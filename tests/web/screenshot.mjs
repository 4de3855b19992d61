// Takes the README's picture of the web page: the calculator's window as
// headless Chromium draws it once its program runs, with a little of the
// page around it, the site served by nginx as a host serves it.
//   node tests/web/screenshot.mjs build-web/site docs/web-screenshot.png [scale]

import { launch, serve } from './browser.mjs';

const [site = 'build-web/site', output = 'docs/web-screenshot.png', scale = '1'] =
  process.argv.slice(2);
const server = await serve(site);
const browser = await launch('chromium');
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 350, deviceScaleFactor: Number(scale) });
  await page.goto(`${server.origin}/`);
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
} finally {
  await browser.close();
  await server.stop();
}
