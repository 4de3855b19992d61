// The page kept for offline use by its service worker (sw.js), in Chromium
// and Firefox ESR, on a copy of the built site served by nginx under the
// site's own server block: after one visit the page opens and prices with
// the server gone; a new build deployed over the old one is taken up whole
// at the next visit, never in part, and the old build's store is deleted.
// The manifest the page names, with its icons, is there too.
//
// WEB_SITE is the built site folder, NGINX_CONF its server block,
// BROWSER_ENGINE chromium or firefox.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, readdir, rm, unlink } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { builtSiteConf, launch, replaceFile, serve, visit } from './browser.mjs';

const site = process.env.WEB_SITE ?? fileURLToPath(new URL('../../build-web/site', import.meta.url));

let browser;
const folders = [];
const servers = [];

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
  for (const server of servers) {
    await server.stop();
  }
  for (const folder of folders) {
    await rm(folder, { recursive: true, force: true });
  }
});

// A copy of the site, served on a port (an origin) of its own, so that each
// test starts with no worker and no store.
async function servedCopy() {
  const folder = await mkdtemp(join(tmpdir(), 'site-offline-'));
  folders.push(folder);
  await cp(site, folder, { recursive: true });
  const server = await serve(folder, { nginxConf: builtSiteConf(site) });
  servers.push(server);
  return { folder, server };
}

// What the page shows and runs: its build's mark (a new build's page
// carries one), the program's script by name, the stores, and a choice's
// price.
async function state(page) {
  await page.waitForSelector('html[data-calculator="ready"]');
  await (await page.waitForSelector('::-p-xpath(//label[normalize-space() = "Пластик (2мм) с ламинацией"])')).click();
  await page.waitForFunction(() => document.getElementById('edit1').value === '400', { timeout: 10000 })
    .catch(() => {});
  return page.evaluate(async () => ({
    build: document.querySelector('meta[name=build]')?.content ?? 'first',
    program: document.querySelector('script[src*="poster-calculator."]').getAttribute('src'),
    stores: await caches.keys(),
    price: document.getElementById('edit1').value,
  }));
}

test('after one visit the page opens and prices with the server gone', async () => {
  const { server } = await servedCopy();
  const first = await visit(browser, server.origin);
  const online = await state(first);
  await first.close();
  await server.stop();
  servers.splice(servers.indexOf(server), 1);
  const page = await browser.newPage();
  await page.goto(`${server.origin}/`);
  assert.deepEqual(await state(page), online);
  assert.equal(online.price, '400');
  assert.equal(online.stores.length, 1);
  // The failure notice stays hidden: nothing is missing.
  assert.equal(await page.$eval('#calculator-failed', (e) => e.checkVisibility({ visibilityProperty: true })), false);
  await page.close();
});

test('a new build takes over whole at the next visit, and the old store goes', async () => {
  const { folder, server } = await servedCopy();
  const page = await visit(browser, server.origin);
  const old = await state(page);

  // The next build, deployed over the first as a host copies a folder: its
  // program under a new name (the old one gone), its page with a mark, and
  // its worker naming them, with a version of its own.
  const oldName = old.program;
  const program = Buffer.concat([await readFile(join(folder, oldName)), Buffer.from('\n// the next build\n')]);
  const newName = oldName.replace(/\.[0-9a-f]{8,}\./, `.${createHash('sha256').update(program).digest('hex').slice(0, 10)}.`);
  await replaceFile(folder, newName, program);
  for (const suffix of ['', '.br', '.gz']) {
    await unlink(join(folder, oldName + suffix));
  }
  const index = (await readFile(join(folder, 'index.html'), 'utf8')).replaceAll(oldName, newName)
    .replace('<meta charset="utf-8">', '<meta charset="utf-8">\n<meta name="build" content="next">');
  await replaceFile(folder, 'index.html', Buffer.from(index));
  const worker = (await readFile(join(folder, 'sw.js'), 'utf8')).replaceAll(oldName, newName)
    .replace(/const siteVersion = "([0-9a-f]+)"/, 'const siteVersion = "next$1"');
  await replaceFile(folder, 'sw.js', Buffer.from(worker));

  // A reload while the first build's page is open: still the first build,
  // whole, its program from the store; the next build's worker waits.
  await page.reload();
  assert.deepEqual(await state(page), old, 'reloaded');
  await page.waitForFunction(() => navigator.serviceWorker.getRegistration()
    .then((registration) => registration?.waiting?.state === 'installed'), { timeout: 20000 });
  await page.close();

  // The next visit: the next build, whole, and its store alone.
  const next = await browser.newPage();
  await next.goto(`${server.origin}/`);
  const now = await state(next);
  assert.deepEqual({ ...now, stores: now.stores.length },
    { build: 'next', program: newName, price: '400', stores: 1 });
  assert.notDeepEqual(now.stores, old.stores);
  await next.close();
  assert.deepEqual((await readdir(folder)).filter((name) => name.startsWith(oldName)), []);
});

test('the manifest: names, start, standalone, colours and icons of 192, 512 and a maskable one', async () => {
  const { server } = await servedCopy();
  const page = await browser.newPage();
  await page.goto(`${server.origin}/`);
  const href = await page.$eval('link[rel=manifest]', (link) => link.href);
  const manifest = await (await fetch(href)).json();
  assert.equal(new URL(manifest.start_url, href).href, `${server.origin}/`);
  assert.equal(manifest.display, 'standalone');
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color && manifest.background_color);
  const icons = [];
  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, href));
    const bytes = Buffer.from(await response.arrayBuffer());
    // A PNG's width and height, from its header.
    icons.push([icon.purpose, icon.sizes, response.headers.get('content-type'),
      `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`]);
  }
  assert.deepEqual(icons.sort(), [
    ['any', '192x192', 'image/png', '192x192'],
    ['any', '512x512', 'image/png', '512x512'],
    ['maskable', '512x512', 'image/png', '512x512'],
  ]);
  await page.close();
});
