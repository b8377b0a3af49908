// The site as an app: its manifests hold what an installation needs and Chromium finds it
// installable; after one visit the page opens and runs with the server stopped; a new version of
// the files replaces the kept one at the next visit.
import assert from 'node:assert/strict';
import {cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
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

function keptFiles(page) {
    return page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return caches.keys();
    });
}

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

// The service worker's cache in both engines.
inEachBrowser('the site offline', {timeout: 120000}, session => {
    test('after one visit the page runs with the server stopped; a new version replaces the kept one', async () => {
        const folder = mkdtempSync(join(tmpdir(), 'dynchar-site-'));
        const context = await session.browser.createBrowserContext();
        let server = null;
        try {
            cpSync(siteDir, folder, {recursive: true});
            server = await serve(folder);
            const {url, port} = server;
            const driver = await PageDriver.open(context, url);
            const [first, ...others] = await keptFiles(driver.page);
            assert.deepEqual(others, []);
            assert.match(first, /^dynchar http:\/\/127\.0\.0\.1:\d+\/ \d+\.\d+\.\d+-[0-9a-f]{16}$/);

            await server.close();
            server = null;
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

            // A new version: another page and another worker, as the build stamps it.
            const marker = '<meta name="dynchar-test" content="the next version">';
            writeFileSync(join(folder, 'index.html'), readFileSync(join(folder, 'index.html'), 'utf8').replace('</head>', marker + '\n</head>'));
            const worker = readFileSync(join(folder, 'service-worker.js'), 'utf8');
            const version = first.split(' ').pop();
            assert.ok(worker.includes(`'${version}'`));
            writeFileSync(join(folder, 'service-worker.js'), worker.replace(`'${version}'`, `'${version}-next'`));
            server = await serve(folder, {port});
            await driver.page.goto(url);
            await driver.waitForWait(1);
            await driver.page.waitForFunction(async name => {
                const names = await caches.keys();
                return names.length === 1 && names[0] === name;
            }, {timeout: 10000, polling: 100}, `${first}-next`);

            await server.close();
            server = null;
            await driver.page.reload();
            await driver.waitForWait(1);
            assert.equal(await driver.page.$$eval('meta[name="dynchar-test"]', found => found.length), 1);
            await assertShows(driver, expectedPictures([])[1], 'offline-next-menu');
            assert.deepEqual(driver.errors, []);
            await driver.page.close();
        } finally {
            await server?.close();
            await context.close();
            rmSync(folder, {recursive: true, force: true});
        }
    });
});
