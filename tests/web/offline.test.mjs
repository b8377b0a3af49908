// The site as an app: its manifests hold what an installation needs and Chromium finds it
// installable; after one visit the page, and dynchar.html beside it, open and run with the server
// stopped; a new version of the files replaces the kept one at the next visit, but not while one
// of its files is still being uploaded.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {describe, test} from 'node:test';

import {inEachBrowser, siteInBrowser} from './support/browser.mjs';
import {PageDriver, assertShows, decode, expectedPictures, playAndCompare, siteDir} from './support/page_driver.mjs';
import {serve} from './support/server.mjs';

// Chromium's judgement of a page's installability; null where the browser does not answer.
async function installabilityErrors(client) {
    try {
        const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
        return installabilityErrors.map(error => error.errorId);
    } catch (error) {
        if (/wasn't found|not found|not supported/i.test(error.message)) return null;
        throw error;
    }
}

// The site's worker as the build would stamp it for the files in `folder` now, its version
// followed by `suffix`.
function restampWorker(folder, version, suffix) {
    let worker = readFileSync(join(folder, 'service-worker.js'), 'utf8');
    assert.ok(worker.includes(`'${version}'`));
    worker = worker.replace(`'${version}'`, `'${version}${suffix}'`);
    for (const name of ['index.html', 'dynchar.wasm']) {
        const digest = createHash('sha256').update(readFileSync(join(folder, name))).digest('hex');
        worker = worker.replace(new RegExp(`'${name.replace('.', '\\.')}': '[0-9a-f]{64}'`), `'${name}': '${digest}'`);
    }
    writeFileSync(join(folder, 'service-worker.js'), worker);
}

// Has the browser look for a new worker, and waits until it is installed or given up:
// 'activated', or 'redundant' for an installation that failed.
function installNewWorker(page) {
    return page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        return new Promise(resolve => {
            const watch = worker => worker.addEventListener('statechange', () => {
                if (worker.state === 'activated' || worker.state === 'redundant') resolve(worker.state);
            });
            if (registration.installing) watch(registration.installing);
            registration.addEventListener('updatefound', () => watch(registration.installing));
            registration.update().catch(error => resolve(`update failed: ${error}`));
        });
    });
}

function keptFiles(page) {
    return page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return caches.keys();
    });
}

// The build's stamp of the worker: a file's new bytes under the same name make a new version, and
// every file's digest is its bytes'.
test('the worker\'s version changes with the bytes of any file it keeps', {timeout: 60000}, () => {
    const folder = mkdtempSync(join(tmpdir(), 'dynchar-stamp-'));
    try {
        const script = fileURLToPath(new URL('../../src/platform/web/service_worker.cmake', import.meta.url));
        writeFileSync(join(folder, 'template.js'), "'@DYNCHAR_SITE_VERSION@' @DYNCHAR_SITE_DIGESTS@");
        const stamp = () => {
            execFileSync('cmake', [`-DTEMPLATE=${join(folder, 'template.js')}`, `-DOUTPUT=${join(folder, 'worker.js')}`,
                                   `-DSITE_DIR=${folder}`, '-DPROGRAM_VERSION=1.2.3', '-DFILES=a.txt;b.txt', '-P', script],
                         {timeout: 30000});
            return readFileSync(join(folder, 'worker.js'), 'utf8');
        };
        writeFileSync(join(folder, 'a.txt'), 'first');
        writeFileSync(join(folder, 'b.txt'), 'other');
        const before = stamp();
        writeFileSync(join(folder, 'a.txt'), 'second');
        const after = stamp();
        const version = text => text.match(/^'(1\.2\.3-[0-9a-f]{16})'/)?.[1];
        assert.ok(version(before) && version(after), before + '\n' + after);
        assert.notEqual(version(after), version(before));
        const sha = text => createHash('sha256').update(text).digest('hex');
        assert.ok(after.includes(`'a.txt': '${sha('second')}'`) && after.includes(`'b.txt': '${sha('other')}'`), after);
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
});

describe('the site as an app', {timeout: 120000}, () => {
    const session = siteInBrowser('chromium');
    test('its manifests name the app, its icons at 192 and 512 px, its display and colours', () => {
        const manifests = ['dynchar.webmanifest', 'dynchar.uk.webmanifest'].map(name => ({
            name, manifest: JSON.parse(readFileSync(join(siteDir, name), 'utf8'))}));
        for (const {name, manifest} of manifests) {
            const fields = ({id, name, short_name, start_url, scope, display, background_color, theme_color}) =>
                ({id, name, short_name, start_url, scope, display, background_color, theme_color});
            assert.deepEqual(fields(manifest), {id: './', name: 'dynchar', short_name: 'dynchar', start_url: './', scope: './',
                                                display: 'fullscreen', background_color: '#000000', theme_color: '#000000'}, name);
            assert.ok(manifest.description.length > 20, `${name}: a description`);
            for (const size of [192, 512]) {
                const icon = manifest.icons.find(icon => icon.sizes === `${size}x${size}`);
                assert.equal(icon?.type, 'image/png', `${name}: a PNG icon of ${size} px`);
                const picture = decode(readFileSync(join(siteDir, icon.src)));
                assert.deepEqual([picture.width, picture.height], [size, size], icon.src);
            }
            for (const icon of manifest.icons) assert.ok(existsSync(join(siteDir, icon.src)), icon.src);
        }
        assert.deepEqual(manifests.map(({manifest}) => manifest.lang), ['en', 'uk']);
    });

    test('Chromium reads each manifest without a fault, and finds the site installable where it judges that', async () => {
        const server = await serve(siteDir);
        try {
            // The page links the manifest in the browser's language.
            const judged = {};
            for (const [path, languages, manifest] of [['', ['en-US'], 'dynchar.webmanifest'],
                                                       ['', ['uk-UA', 'en'], 'dynchar.uk.webmanifest'],
                                                       ['dynchar.html', ['en-US'], '']]) {
                const page = await session.browser.newPage();
                await page.evaluateOnNewDocument(list => {
                    Object.defineProperty(navigator, 'languages', {get: () => list});
                }, languages);
                await page.goto(server.url + path);
                await page.waitForFunction(() => Number(document.getElementById('screen').dataset.inputWaits ?? 0) >= 1, {timeout: 10000});
                const client = await page.createCDPSession();
                const {url, errors} = await client.send('Page.getAppManifest');
                assert.deepEqual({url, errors}, {url: manifest && server.url + manifest, errors: []}, languages.join());
                judged[path || manifest] = await installabilityErrors(client);
                await page.close();
            }
            // The headless shell may answer for every page that nothing stands in the way: the
            // page without a manifest tells whether its answer means anything.
            if (judged['dynchar.html'] === null || judged['dynchar.html'].length === 0) {
                console.log('# the headless browser does not judge installability: ' +
                            'Page.getInstallabilityErrors finds nothing even for a page without a manifest');
            } else {
                assert.deepEqual([judged['dynchar.webmanifest'], judged['dynchar.uk.webmanifest']], [[], []]);
            }
        } finally {
            await server.close();
        }
    });
});

// A copy of the site in a folder of its own, opened in a browser context of its own: `body` gets
// them and the copy's server, which it may stop and start again at the same address; all are
// gone afterwards.
async function withSiteCopy(session, body) {
    const folder = mkdtempSync(join(tmpdir(), 'dynchar-site-'));
    const context = await session.browser.createBrowserContext();
    const site = {
        folder, context, server: null, port: 0, url: null,
        async start() {
            this.server = await serve(folder, {port: this.port});
            ({url: this.url, port: this.port} = this.server);
        },
        async stop() {
            await this.server?.close();
            this.server = null;
        },
    };
    try {
        cpSync(siteDir, folder, {recursive: true});
        await site.start();
        await body(site);
    } finally {
        await site.stop();
        await context.close();
        rmSync(folder, {recursive: true, force: true});
    }
}

// With the server stopped, the page loaded again shows the menu, from the files kept.
async function assertMenuOffline(site, driver, name) {
    await site.stop();
    await driver.page.reload();
    await driver.waitForWait(1);
    await assertShows(driver, expectedPictures([])[1], name);
    assert.deepEqual(driver.errors, []);
}

// The service worker's cache in both engines.
inEachBrowser('the site offline', {timeout: 120000}, session => {
    test('after one visit the page runs with the server stopped; a new version replaces the kept one', () =>
        withSiteCopy(session, async site => {
            const {folder, url} = site;
            const driver = await PageDriver.open(site.context, url);
            const [first, ...others] = await keptFiles(driver.page);
            assert.deepEqual(others, []);
            assert.match(first, /^dynchar http:\/\/127\.0\.0\.1:\d+\/ \d+\.\d+\.\d+-[0-9a-f]{16}$/);

            await site.stop();
            await assert.rejects(fetch(url), 'the server has stopped');
            await driver.page.reload();
            await driver.waitForWait(1);
            // Program; past the introduction; one request; Q investigated: T1 T2 K Xn Xk Q.
            const keys = ['enter', 'x', '1', 'enter', 'q', '1', 'enter', '2', 'enter', '1', 'enter', '0', 'enter',
                          '1', 'enter', '0', 'enter'];
            await playAndCompare(driver, expectedPictures(keys), keys, 'offline-study');
            // Its address options as well. The study is in progress: the page asks before it is
            // left, and the student leaves.
            driver.page.once('dialog', dialog => dialog.accept());
            await driver.page.goto(url + '?exact');
            await driver.waitForWait(1);
            assert.equal(await driver.page.title(), 'dynchar (exact)');
            assert.deepEqual(driver.errors, []);
            // And the page named, with the options after its name.
            await driver.page.goto(url + 'index.html?exact');
            await driver.waitForWait(1);
            assert.equal(await driver.page.title(), 'dynchar (exact)');
            assert.deepEqual(driver.errors, []);
            // The page in one file, beside the site, as well.
            await driver.page.goto(url + 'dynchar.html');
            await driver.waitForWait(1);
            await assertShows(driver, expectedPictures([])[1], 'offline-single-file-menu');
            assert.deepEqual(driver.errors, []);

            // A new version: another page and another worker, as the build stamps it.
            const marker = '<meta name="dynchar-test" content="the next version">';
            writeFileSync(join(folder, 'index.html'), readFileSync(join(folder, 'index.html'), 'utf8').replace('</head>', marker + '\n</head>'));
            restampWorker(folder, first.split(' ').pop(), '-next');
            await site.start();
            await driver.page.goto(url);
            await driver.waitForWait(1);
            await driver.page.waitForFunction(async name => {
                const names = await caches.keys();
                return names.length === 1 && names[0] === name;
            }, {timeout: 10000, polling: 100}, `${first}-next`);

            await assertMenuOffline(site, driver, 'offline-next-menu');
            assert.equal(await driver.page.$$eval('meta[name="dynchar-test"]', found => found.length), 1);
            await driver.page.close();
        }));

    test('a site that leaves out dynchar.html is kept all the same', () =>
        withSiteCopy(session, async site => {
            rmSync(join(site.folder, 'dynchar.html'));
            const driver = await PageDriver.open(site.context, site.url);
            const kept = await driver.page.evaluate(() => Promise.race([
                navigator.serviceWorker.ready.then(() => caches.keys()),
                new Promise(resolve => setTimeout(() => resolve('no worker active after 20 s'), 20000))]));
            assert.equal(kept.length, 1, String(kept));
            await assertMenuOffline(site, driver, 'offline-without-single-file-menu');
            await driver.page.close();
        }));

    test('a new version whose module is half uploaded keeps the old one, which still runs offline', () =>
        withSiteCopy(session, async site => {
            const driver = await PageDriver.open(site.context, site.url);
            const [first] = await keptFiles(driver.page);

            // The build's next worker is on the server, its module only half there.
            const module = readFileSync(join(site.folder, 'dynchar.wasm'));
            restampWorker(site.folder, first.split(' ').pop(), '-next');
            writeFileSync(join(site.folder, 'dynchar.wasm'), module.subarray(0, module.length >> 1));
            assert.equal(await installNewWorker(driver.page), 'redundant');
            assert.deepEqual(await driver.page.evaluate(() => caches.keys()), [first]);
            await assertMenuOffline(site, driver, 'offline-kept-menu');

            // With the whole module back, the next visit keeps the new version.
            writeFileSync(join(site.folder, 'dynchar.wasm'), module);
            await site.start();
            assert.equal(await installNewWorker(driver.page), 'activated');
            assert.deepEqual(await driver.page.evaluate(() => caches.keys()), [`${first}-next`]);
            await assertMenuOffline(site, driver, 'offline-next-menu');
            await driver.page.close();
        }));

    test('a script or module that fails to load over http says so, with what went wrong', () =>
        withSiteCopy(session, async site => {
            for (const [name, cut, reason] of [['dynchar.wasm', true, /.+/], ['dynchar.js', true, /dynchar\.js is incomplete/],
                                               ['dynchar.js', false, /dynchar\.js could not be fetched/]]) {
                const whole = readFileSync(join(site.folder, name));
                if (cut) writeFileSync(join(site.folder, name), whole.subarray(0, whole.length >> 1));
                else rmSync(join(site.folder, name));
                const page = await site.context.newPage();
                await page.goto(site.url);
                await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 10000});
                const text = await page.$eval('#message-text', element => element.textContent);
                assert.match(text, /^dynchar could not be loaded from the server: .+\. Reload the page in a minute/, name);
                assert.match(text, reason, name);
                assert.doesNotMatch(text, /web server/, name);
                await page.close();
                writeFileSync(join(site.folder, name), whole);
            }
        }));
});
