// The site's service worker: it keeps the site's files in a cache named after their version, so
// that the page opens and runs without a network, and serves them from there.
//
// The build writes the version and the list of files in (offline.cmake). The version changes
// with any of the files, so a changed site is a new worker, which the browser installs at the
// next visit; it takes over at once, and its cache replaces the old one. The page then shown
// runs on as it is: the new version comes with the next load.
'use strict';

const version = '@DYNCHAR_SITE_VERSION@';
const files = '@DYNCHAR_SITE_FILES@'.split(' ');
// Caches belong to the whole origin: the scope in the name keeps apart two copies of the site on
// one server.
const cachePrefix = 'dynchar ' + self.registration.scope + ' ';
const cacheName = cachePrefix + version;

self.addEventListener('install', event => {
    // Fetched past the browser's HTTP cache, so that a new version is not made of old files. A
    // file that cannot be fetched fails the installation, and the old version stays.
    event.waitUntil(caches.open(cacheName)
        .then(cache => cache.addAll(files.map(file => new Request(file, {cache: 'reload'}))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(names => Promise.all(names.filter(name => name.startsWith(cachePrefix) && name !== cacheName)
                                        .map(name => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The site's own files from the cache, whatever the query ("?exact"), and its folder's address
// as its index.html; anything else, and whatever comes from another origin, as the network
// gives it.
self.addEventListener('fetch', event => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) return;
    const folder = url.origin + url.pathname === self.registration.scope;
    event.respondWith(caches.open(cacheName)
        .then(cache => cache.match(folder ? 'index.html' : request, {ignoreSearch: true}))
        .then(cached => cached || fetch(request)));
});
