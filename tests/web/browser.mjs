// What the web page's tests, its screenshots and its benchmark share: the
// site served by nginx exactly as a host serves it (web/nginx.conf, with only
// its root and listen lines changed), and a headless browser driven by
// puppeteer-core, which never downloads a browser of its own: Debian's
// Chromium, or Debian's Firefox ESR over WebDriver BiDi.
//
// Neither browser reaches the network. Chromium resolves no host name but
// 127.0.0.1; Firefox sends everything not on 127.0.0.1 to a proxy on a port
// where nothing listens. A page that opens the shop's site gets a new tab
// whose navigation fails at once.
//
// Below those, what more than one of them does: the site's files by name,
// removed or replaced with their compressed copies; a phone's screen and the
// browser's default font size; a first visit that leaves the service
// worker in charge; a shop's site that frames the page.

import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { readFile, unlink, writeFile } from 'node:fs/promises';
import { createServer as createHttpServer } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const engine = process.env.BROWSER_ENGINE ?? 'chromium';
export const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
export const firefox = process.env.FIREFOX ?? '/usr/bin/firefox-esr';
export const nginx = process.env.NGINX ?? '/usr/sbin/nginx';
// The server block: NGINX_CONF (the copy a build installs beside its site),
// else the sources' own.
export const siteConf = process.env.NGINX_CONF ?? new URL('../../web/nginx.conf', import.meta.url);

// The server block a built site is served with: NGINX_CONF, else the one the
// build wrote beside the site (build-web/nginx.conf by build-web/site),
// whose policy allows the page's own style sheet by its hash; the sources'
// block would block it, and the page would show unstyled.
export function builtSiteConf(site) {
  return process.env.NGINX_CONF ?? join(resolve(site), '..', 'nginx.conf');
}

// A port nobody listens on right now: the system's pick for a socket that
// is closed again at once.
function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.on('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

// The server block of `conf` with its root and listen lines pointing at
// `folder` and `port`; with `wasmType`, .wasm files go out as that type,
// with `scriptType` the .js files.
function serverBlock(conf, folder, port, wasmType, scriptType) {
  let text = readFileSync(conf, 'utf8');
  const replace = (pattern, line) => {
    if (!pattern.test(text)) {
      throw new Error(`${conf}: no line matches ${pattern}`);
    }
    text = text.replace(pattern, line);
  };
  replace(/^(\s*)root\s[^;]*;/m, `$1root ${JSON.stringify(resolve(folder))};`);
  replace(/^(\s*)listen\s[^;]*;/m, `$1listen 127.0.0.1:${port};`);
  if (wasmType) {
    replace(/^(\s*)application\/wasm(\s+)wasm;/m, `$1${wasmType}$2wasm;`);
  }
  if (scriptType) {
    replace(/^(\s*)text\/javascript(\s+)js mjs;/m, `$1${scriptType}$2js mjs;`);
  }
  return text;
}

// Waits until something answers HTTP on `origin`, or nginx has ended.
async function answering(origin, ended) {
  for (;;) {
    if (ended()) {
      return false;
    }
    try {
      await fetch(`${origin}/`, { method: 'HEAD' });
      return true;
    } catch {
      // Not listening yet: ask again a moment later.
      await new Promise((next) => setTimeout(next, 10));
    }
  }
}

// Starts nginx in the foreground, one process, for `folder` on a free port
// of 127.0.0.1 and resolves with its origin once it answers. Everything it
// writes (pid file, error log, temporary files) stays in a folder of its own,
// removed when it stops; it stops when the caller calls stop(), or when this
// process exits or dies. A port taken between the pick and nginx's start is
// picked again.
export async function serve(folder, { nginxConf = siteConf, wasmType = null, scriptType = null } = {}) {
  const work = mkdtempSync(join(tmpdir(), 'site-nginx-'));
  const conf = join(work, 'nginx.conf');
  for (let attempt = 1; ; ++attempt) {
    const port = await freePort();
    const origin = `http://127.0.0.1:${port}`;
    const temp = (name) => `${name} ${JSON.stringify(join(work, name.replace(/_temp_path$/, '')))};`;
    writeFileSync(conf, [
      'daemon off;',
      'master_process off;',
      `pid ${JSON.stringify(join(work, 'nginx.pid'))};`,
      `error_log ${JSON.stringify(join(work, 'error.log'))} warn;`,
      // brotli_static comes with Debian's module package.
      'include /etc/nginx/modules-enabled/*.conf;',
      'events {}',
      'http {',
      '    access_log off;',
      ...['client_body_temp_path', 'proxy_temp_path', 'fastcgi_temp_path',
        'uwsgi_temp_path', 'scgi_temp_path'].map((name) => `    ${temp(name)}`),
      serverBlock(nginxConf, folder, port, wasmType, scriptType),
      '}',
      '',
    ].join('\n'));
    // -e: the log nginx writes to before it has read the configuration.
    // setpriv (util-linux) has the kernel end nginx should this process die
    // without the chance to stop it (killed by a signal).
    const server = spawn('setpriv', ['--pdeathsig', 'TERM', '--',
      nginx, '-c', conf, '-e', join(work, 'error.log')], { stdio: ['ignore', 'ignore', 'pipe'] });
    let errors = '';
    server.stderr.setEncoding('utf8');
    server.stderr.on('data', (chunk) => { errors += chunk; });
    let exited = false;
    const exit = new Promise((done) => server.on('exit', () => { exited = true; done(); }));
    const orphanGuard = () => {
      server.kill();
      rmSync(work, { recursive: true, force: true });
    };
    process.on('exit', orphanGuard);
    if (await answering(origin, () => exited)) {
      return {
        origin,
        port,
        async stop() {
          process.off('exit', orphanGuard);
          if (!exited) {
            server.kill('SIGQUIT');
            await exit;
          }
          rmSync(work, { recursive: true, force: true });
        },
      };
    }
    process.off('exit', orphanGuard);
    let log = '';
    try {
      log = readFileSync(join(work, 'error.log'), 'utf8');
    } catch {
      // nginx ended before it opened its log.
    }
    if (!/Address already in use/.test(log + errors) || attempt === 5) {
      rmSync(work, { recursive: true, force: true });
      throw new Error(`nginx did not start: ${errors}${log}`);
    }
  }
}

// A headless browser: `which` is 'chromium' or 'firefox' (by default
// BROWSER_ENGINE's, else Chromium). extraArgs go to Chromium's command line
// (Firefox takes none). With serviceWorkers false, Firefox runs none (a test
// that must see every request the page makes; in Chromium such a test has
// each page bypass them, page.setBypassServiceWorker). With windowScripts,
// Firefox lets the BiDi session run script in its own window as well as in
// its pages (contexts of "moz:scope" chrome: the scenarios' runner presses
// keys there that BiDi's input cannot).
export function launch(which = engine, extraArgs = [],
  { serviceWorkers = true, windowScripts = false } = {}) {
  if (which === 'firefox') {
    // A proxy on port 9 of this machine, where nothing listens, for every
    // address but 127.0.0.1 (which Firefox never sends to a proxy); no
    // prefetching or connectivity checks that would ask it anyway.
    // Puppeteer's own preferences already switch off updates, telemetry,
    // the first-run pages and safe browsing.
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: firefox,
      headless: true,
      args: windowScripts ? ['--remote-allow-system-access'] : [],
      extraPrefsFirefox: {
        'network.proxy.type': 1,
        'network.proxy.http': '127.0.0.1',
        'network.proxy.http_port': 9,
        'network.proxy.ssl': '127.0.0.1',
        'network.proxy.ssl_port': 9,
        'network.proxy.share_proxy_settings': true,
        'network.proxy.no_proxies_on': '',
        'network.proxy.allow_hijacking_localhost': false,
        'network.dns.disablePrefetch': true,
        'network.prefetch-next': false,
        'network.predictor.enabled': false,
        'network.connectivity-service.enabled': false,
        'network.captive-portal-service.enabled': false,
        'browser.safebrowsing.downloads.remote.enabled': false,
        'toolkit.telemetry.enabled': false,
        'datareporting.policy.dataSubmissionEnabled': false,
        'app.shield.optoutstudies.enabled': false,
        'extensions.update.enabled': false,
        'extensions.getAddons.cache.enabled': false,
        'browser.region.network.url': '',
        'browser.search.geoip.url': '',
        'services.settings.server': 'http://127.0.0.1:9/',
        ...(serviceWorkers ? {} : { 'dom.serviceWorkers.enabled': false }),
      },
    });
  }
  if (which !== 'chromium') {
    throw new Error(`no browser ${which}: chromium or firefox`);
  }
  const args = ['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', ...extraArgs];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  return puppeteer.launch({ executablePath: chromium, headless: true, args });
}

// The site's files by their names without the hash ("poster-calculator.wasm"
// → "poster-calculator.1a2b3c4d.wasm"), as index.html and the files it
// names name them.
const hashedName = /[A-Za-z0-9_-]+\.[0-9a-f]{8,}\.(?:css|js|wasm|woff2|png|svg|txt|webmanifest)\b/g;
export async function siteFiles(folder) {
  const files = new Map();
  const queue = ['index.html'];
  while (queue.length) {
    const text = await readFile(join(folder, queue.shift()), 'utf8');
    for (const [name] of text.matchAll(hashedName)) {
      const plain = name.replace(/\.[0-9a-f]{8,}\./, '.');
      if (!files.has(plain)) {
        files.set(plain, name);
        if (/\.(?:css|js|webmanifest)$/.test(name)) {
          queue.push(name);
        }
      }
    }
  }
  return files;
}

// A file of the site with its precompressed neighbours, which nginx sends
// in its place to a browser that takes them.
export async function removeFile(folder, name) {
  for (const suffix of ['', '.br', '.gz']) {
    await unlink(join(folder, name + suffix)).catch(() => {});
  }
}
export async function replaceFile(folder, name, bytes) {
  await writeFile(join(folder, name), bytes);
  await writeFile(join(folder, `${name}.br`), brotliCompressSync(bytes));
  await writeFile(join(folder, `${name}.gz`), gzipSync(bytes));
}

// A phone's screen as Chromium emulates it: touch, a mobile viewport, two
// device pixels to the CSS pixel.
export const phone = (width, height) => ({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });

// The browser's default font size, as a visitor sets it in Chromium's
// settings (the page's rem and em follow it).
export async function setDefaultFontSize(page, pixels) {
  const session = await page.createCDPSession();
  await session.send('Page.setFontSizes', { fontSizes: { standard: pixels } });
}

// A first visit in `browser`: the page with its program running, and its
// service worker in charge of the next visit (active, its store filled).
export async function visit(browser, origin) {
  const page = await browser.newPage();
  await page.goto(`${origin}/`);
  await page.waitForSelector('html[data-calculator="ready"]');
  await page.evaluate(() => navigator.serviceWorker.ready.then((registration) => new Promise((done) => {
    const worker = registration.active;
    const check = () => worker.state === 'activated' && done();
    worker.addEventListener('statechange', check);
    check();
  })));
  return page;
}

// A shop's site on a port of its own of 127.0.0.1, which is another origin
// than the calculator's: its page at / (pageHtml() asked at each request,
// so that it may name a calculator started after the shop) and the script
// a shop pastes beside the frame (web/embed/poster-calculator-frame.js).
export async function serveShop(pageHtml) {
  const script = await readFile(new URL('../../web/embed/poster-calculator-frame.js', import.meta.url));
  const server = createHttpServer((request, response) => {
    if (request.url === '/') {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end(pageHtml());
    } else if (request.url === '/poster-calculator-frame.js') {
      response.writeHead(200, { 'content-type': 'text/javascript; charset=utf-8' });
      response.end(script);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}
