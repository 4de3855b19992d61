// What the web page's tests, its screenshot and its benchmark share: a
// static server for a folder on 127.0.0.1 (Python's http.server on a port
// the system picks, stopped by the caller), and Debian's headless Chromium
// driven by puppeteer-core, which never downloads a browser of its own.
//
// The browser resolves no host name but 127.0.0.1: a page that opens the
// shop's site gets a new tab whose navigation fails at once, so nothing of
// a test ever reaches the network.

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import puppeteer from 'puppeteer-core';

export const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';

// Starts `python3 -m http.server` on a free port and resolves with its
// origin once it serves. The server prints its port on its first line.
export async function serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1',
    '--directory', folder, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  let output = '';
  server.stdout.setEncoding('utf8');
  const origin = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const port = /port (\d+)/.exec(output);
      if (port) {
        resolve(`http://127.0.0.1:${port[1]}`);
      }
    });
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${output}`)));
  });
  server.stdout.removeAllListeners('data');
  server.stdout.resume();
  // Should the caller end without stopping it (an exception), the server
  // goes with it.
  const orphanGuard = () => server.kill();
  process.on('exit', orphanGuard);
  return {
    origin,
    async stop() {
      process.off('exit', orphanGuard);
      if (server.exitCode === null) {
        server.kill();
        await once(server, 'exit');
      }
    },
  };
}

export function launch(extraArgs = []) {
  const args = ['--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', ...extraArgs];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  return puppeteer.launch({ executablePath: chromium, headless: true, args });
}
