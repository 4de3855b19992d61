// The calculator's service worker: after one visit the page opens, and
// prices, without a network, and it can be kept on a phone's home screen
// as an app (the page's manifest).
//
// The build writes this file as sw.js, at the site's top (a worker serves
// the folder it lies in and those below), after two lines of its own:
// `siteVersion`, a hash of the whole build, and `siteFiles`, every file the
// page loads. A visit installs the worker of that build, which stores the
// page and all its files in a store named after its version; from then on
// every request of the page is answered from that store first, the network
// asked only for what it does not hold.
//
// A new build is a new sw.js (its version differs), which the browser
// finds when it next asks for it (the server sends it with no-cache). That
// worker stores its own set beside the old one and waits: the page open
// now keeps the build it started with. At the next visit, once no page of
// the old build is open, the new worker takes over and deletes every older
// store, so a page is always one build's whole: never the new page with
// the old program, nor the reverse.

/* global siteVersion, siteFiles */
'use strict';

const storePrefix = 'poster-calculator-';
const store = `${storePrefix}${siteVersion}`;
const scope = new URL('./', self.location).pathname;

self.addEventListener('install', (event) => {
  // The page asked past any cache on the way, so that the set is this
  // build's; the hashed files never change under their names.
  const requests = [new Request('./', { cache: 'no-cache' }), ...siteFiles];
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(requests)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys
    .filter((key) => key.startsWith(storePrefix) && key !== store)
    .map((key) => caches.delete(key)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  // The page itself, by whatever address it was opened at (with a query,
  // or as index.html) is the page the store holds.
  const page = request.mode === 'navigate' && (url.pathname === scope || url.pathname === `${scope}index.html`);
  if (request.mode === 'navigate' && !page) {
    return;
  }
  event.respondWith(caches.open(store)
    .then((cache) => cache.match(page ? './' : request, { ignoreSearch: page, ignoreVary: true }))
    .then((stored) => stored ?? fetch(request)));
});
