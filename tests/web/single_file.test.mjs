// dynchar.html, the page in one file, opened from file:// as a student opens it from an e-mail or
// a USB stick: it loads nothing but itself, draws the headless back-end's pictures, takes the
// address options from the fragment, and a file cut short or damaged on the way says so; a copy
// the browser saved as the page stood runs as the file does, and one saved as a web archive
// says what to save instead; a place that forbids WebAssembly gets words that fit.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {test} from 'node:test';

import {inEachBrowser} from './support/browser.mjs';
import {PageDriver, expectedPictures, playAndCompare, siteDir} from './support/page_driver.mjs';
import {serve} from './support/server.mjs';

const file = join(siteDir, 'dynchar.html');
const fileUrl = pathToFileURL(file).href;
const fileDamaged = 'dynchar could not be loaded from this file. It may have been cut short on the way: save it again from where it came from.';
const cannotUnpack = 'This browser cannot run dynchar from this file: it cannot unpack the program the file carries. Please open it in an up-to-date browser.';
const wasmForbidden = 'dynchar cannot run in this place: its security policy does not allow WebAssembly, which the program is made of. Download the file dynchar.html and open it from your downloads folder.';

// A folder of its own for the files a test writes, removed afterwards.
async function inFolder(body) {
    const folder = mkdtempSync(join(tmpdir(), 'dynchar-copy-'));
    try {
        return await body(folder);
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
}
inEachBrowser('the page in one file', {timeout: 120000}, session => {
    test('is under 300 kB, loads nothing but itself, and a study run draws the headless pictures', async () => {
        const bytes = statSync(file).size;
        console.log(`# dynchar.html: ${bytes} bytes (${(bytes / 1024).toFixed(1)} kB)`);
        assert.ok(bytes < 300 * 1024, `dynchar.html is ${bytes} bytes`);

        const driver = await PageDriver.open(session.browser, fileUrl);
        assert.equal(await driver.page.title(), 'dynchar');
        // Program; past the introduction; one request; T2 investigated: T1 T2 K Xn Xk T2; a
        // curve, Enter and a new T2, its curve; Esc ends the request and the run.
        const keys = ['enter', 'x', '1', 'enter', 'p', '1', 'enter', '0.5', 'enter', '2', 'enter', '0', 'enter',
                      '1', 'enter', '0.5', 'enter', 'enter', '2', 'enter', 'esc'];
        const expected = expectedPictures(keys);
        await playAndCompare(driver, expected, keys, 'one-file-study');
        assert.equal(await driver.waits(), expected.length - 1, 'every picture of the headless run was compared');
        assert.deepEqual(driver.requests.filter(url => !url.startsWith('data:') && url !== fileUrl), []);
        assert.deepEqual(await driver.page.evaluate(() => performance.getEntriesByType('resource').map(entry => entry.name)
                                                        .filter(name => !name.startsWith('data:'))), []);
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });

    test('takes its options from the fragment; an unknown one is ignored and said in the console', async () => {
        const page = await session.browser.newPage();
        const warnings = [];
        page.on('console', message => { if (message.type() === 'warn') warnings.push(message.text()); });
        await page.goto(fileUrl + '#exakt&exact');
        await page.waitForFunction(() => Number(document.getElementById('screen').dataset.inputWaits ?? 0) >= 1, {timeout: 10000});
        assert.equal(await page.title(), 'dynchar (exact)');
        assert.equal(warnings.length, 1, warnings.join('\n'));
        assert.match(warnings[0], /"exakt"/);
        // A fragment typed into the address bar loads the page again with it.
        await page.evaluate(() => {
            window.beforeTheFragment = true;
            location.hash = '';
        });
        await page.waitForFunction(() => !window.beforeTheFragment && Number(document.getElementById('screen')?.dataset.inputWaits ?? 0) >= 1,
                                   {timeout: 10000});
        assert.equal(await page.title(), 'dynchar');
        await page.close();
    });

    test('cut short or damaged on the way, or in a browser that cannot unpack it, it says so', async () => {
        const whole = readFileSync(file, 'utf8');
        const block = id => {
            const start = whole.indexOf(`<script id="${id}"`);
            const end = whole.indexOf('</script>', start);
            assert.ok(start > 0 && end > start, `dynchar.html has the block ${id}`);
            return {start, middle: Math.floor((start + end) / 2)};
        };
        const program = block('dynchar-program'), module = block('dynchar-wasm'), licences = block('dynchar-licences');
        const changedAt = (at, to) => whole.slice(0, at) + to + whole.slice(at + 1);
        // One byte of the script's: Up's scan code, which would break the key and nothing else.
        const upCode = whole.indexOf('ArrowUp: 72', program.start) + 'ArrowUp: 7'.length;
        assert.ok(upCode > program.start && upCode < module.start, 'the carried script holds the key codes');
        const letter = at => (whole[at] === 'A' ? 'B' : 'A');
        const cases = [
            {name: 'cut-in-script', text: whole.slice(0, program.middle), message: fileDamaged},
            {name: 'cut-in-module', text: whole.slice(0, module.middle), message: fileDamaged},
            {name: 'changed-module', text: changedAt(module.middle, letter(module.middle)), message: fileDamaged},
            {name: 'changed-script', text: changedAt(upCode, '3'), message: fileDamaged},
            {name: 'changed-licences', text: changedAt(licences.middle, letter(licences.middle)), message: fileDamaged},
            {name: 'no-decompression', text: whole, message: cannotUnpack, before: () => { delete window.DecompressionStream; }},
        ];
        const folder = mkdtempSync(join(tmpdir(), 'dynchar-cut-'));
        try {
            for (const {name, text, message, before} of cases) {
                const path = join(folder, `${name}.html`);
                writeFileSync(path, text);
                const page = await session.browser.newPage();
                if (before) await page.evaluateOnNewDocument(before);
                await page.goto(pathToFileURL(path).href);
                await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 10000});
                assert.equal(await page.$eval('#message-text', element => element.textContent), message, name);
                await page.close();
            }
        } finally {
            rmSync(folder, {recursive: true, force: true});
        }
    });

    test('served where the security policy forbids WebAssembly, the file and the site say so and what to do', async () => {
        const server = await serve(siteDir, {headers: {'Content-Security-Policy': "script-src 'self' 'unsafe-inline'"}});
        try {
            for (const name of ['dynchar.html', 'index.html']) {
                const page = await session.browser.newPage();
                await page.goto(server.url + name);
                await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 10000});
                assert.equal(await page.$eval('#message-text', element => element.textContent), wasmForbidden, name);
                await page.close();
            }
        } finally {
            await server.close();
        }
    });

    test('a copy saved as the page stood after a study began runs once, with its 24 keys and one link', async () => {
        const driver = await PageDriver.open(session.browser, fileUrl);
        await driver.page.click('#keys-toggle');  // the on-screen keys shown
        await driver.play(['enter', 'x']);
        const saved = await driver.page.evaluate(() => '<!DOCTYPE html>\n' + document.documentElement.outerHTML);
        await driver.page.close();
        await inFolder(async folder => {
            const path = join(folder, 'dynchar saved.html');
            writeFileSync(path, saved);
            const copy = await PageDriver.open(session.browser, pathToFileURL(path).href);
            const shown = () => copy.page.evaluate(() => ({
                keys: document.querySelectorAll('#keys button').length,
                link: document.getElementById('licences').textContent,
                stripShown: !document.getElementById('keys').hidden,
            }));
            assert.deepEqual(await shown(), {keys: 24, link: 'Licences', stripShown: false});
            // The toggle shows the keys once, and hides them again.
            await copy.page.click('#keys-toggle');
            assert.deepEqual(await shown(), {keys: 24, link: 'Licences', stripShown: true});
            await copy.page.click('#keys-toggle');
            assert.equal((await shown()).stripShown, false);
            const keys = ['enter', 'x'];
            await playAndCompare(copy, expectedPictures(keys), keys, 'saved-copy');
            assert.deepEqual(copy.errors, []);
            await copy.page.close();
        });
    });

    if (session.engine === 'chromium') {
        test('a copy saved as a web archive (MHTML), which runs no script, says to save the original file', async () => {
            const driver = await PageDriver.open(session.browser, fileUrl);
            const {data} = await (await driver.client()).send('Page.captureSnapshot', {format: 'mhtml'});
            await driver.page.close();
            await inFolder(async folder => {
                const path = join(folder, 'dynchar.mhtml');
                writeFileSync(path, data);
                const page = await session.browser.newPage();
                await page.goto(pathToFileURL(path).href);
                const shown = await page.evaluate(() => {
                    const visible = id => {
                        const element = document.getElementById(id);
                        return element !== null && element.getBoundingClientRect().width > 0;
                    };
                    return {words: visible('no-scripts') ? document.getElementById('no-scripts').innerText : null,
                            picture: visible('screen'), toggle: visible('keys-toggle')};
                });
                assert.match(shown.words ?? '', /Save the original file, dynchar\.html, and open that\./);
                assert.match(shown.words, /Збережіть оригінальний файл dynchar\.html/);
                assert.deepEqual({...shown, words: undefined}, {words: undefined, picture: false, toggle: false});
                await page.close();
            });
        });
    }
});
