// The site's service worker: it keeps the site's files in a cache named after their version, so
// that the page opens and runs without a network, and serves them from there.
//
// The build writes the version and the SHA-256 digest of every file it keeps (offline.cmake). The
// version changes with any of the files, so a changed site is a new worker, which the browser
// installs at the next visit. A version is kept only whole: every file fetched must have its
// digest (a file still being uploaded, or an old one from a cache on the way, has another), and
// only then do the files go into the new version's cache. Until then the old version stays, and
// it is deleted only once the new one is complete. The new version takes over at once; the page
// then shown runs on as it is, and the next load is the new version's.
'use strict';

const version = '@DYNCHAR_SITE_VERSION@';
// Each file with the digest of its bytes as the build made them.
const digests = @DYNCHAR_SITE_DIGESTS@;
// Kept when the server has it (dynchar.html may be left out of a site); a file that is there
// must have its digest as any other.
const optional = new Set(['dynchar.html']);
// Caches belong to the whole origin: the scope in the name keeps apart two copies of the site on
// one server.
const cachePrefix = 'dynchar ' + self.registration.scope + ' ';
const cacheName = cachePrefix + version;

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), byte => byte.toString(16).padStart(2, '0')).join('');
}

// The file's response with its bytes read and checked; null for an optional file the server does
// not have. Fetched past the browser's HTTP cache, so that a new version is not made of old files.
async function fetchChecked(name) {
    const response = await fetch(new Request(name, {cache: 'reload'}));
    if (!response.ok) {
        if (optional.has(name) && response.status === 404) return null;
        throw new Error(`${name}: ${response.status} ${response.statusText}`);
    }
    const bytes = await response.arrayBuffer();
    const digest = hex(await crypto.subtle.digest('SHA-256', bytes));
    if (digest !== digests[name]) {
        throw new Error(`${name}: ${bytes.byteLength} bytes that are not this version's (being uploaded?)`);
    }
    return new Response(bytes, {status: response.status, statusText: response.statusText, headers: response.headers});
}

// Every file is fetched and checked before any goes into the cache: a failure fails the
// installation, the old version stays, and nothing of the new one is left behind.
async function keepVersion() {
    const names = Object.keys(digests);
    const responses = await Promise.all(names.map(fetchChecked));
    try {
        const cache = await caches.open(cacheName);
        await Promise.all(names.map((name, i) => responses[i] && cache.put(name, responses[i])));
    } catch (error) {
        await caches.delete(cacheName);
        throw error;
    }
}

// Whether the cache holds every file of the version (an optional one may be missing).
async function complete(name) {
    const cache = await caches.open(name);
    const present = await Promise.all(Object.keys(digests).map(file => cache.match(file).then(found => !!found)));
    return Object.keys(digests).every((file, i) => present[i] || optional.has(file));
}

self.addEventListener('install', event => {
    event.waitUntil(keepVersion().then(() => self.skipWaiting()));
});

// The old versions go only once this one is complete (a browser may have dropped a cache since
// the installation); otherwise they stay, and the fetches below fall back to them.
self.addEventListener('activate', event => {
    event.waitUntil(complete(cacheName)
        .then(whole => whole && caches.keys().then(names => Promise.all(
            names.filter(name => name.startsWith(cachePrefix) && name !== cacheName).map(name => caches.delete(name)))))
        .then(() => self.clients.claim()));
});

// The file from this version's cache, else from an older version of this copy of the site.
async function kept(key) {
    const names = await caches.keys();
    for (const name of [cacheName, ...names.filter(name => name.startsWith(cachePrefix) && name !== cacheName)]) {
        if (!names.includes(name)) continue;
        const found = await (await caches.open(name)).match(key, {ignoreSearch: true});
        if (found) return found;
    }
    return undefined;
}

// The site's own files from the cache, whatever the query ("?exact"), and its folder's address
// as its index.html; anything else, and whatever comes from another origin, as the network
// gives it. A file no version keeps comes from the network.
self.addEventListener('fetch', event => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) return;
    const folder = url.origin + url.pathname === self.registration.scope;
    event.respondWith(kept(folder ? 'index.html' : request).then(cached => cached || fetch(request)));
});
