// dynchar.html, the page in one file, opened from file:// as a student opens it from an e-mail or
// a USB stick: it loads nothing but itself, draws the headless back-end's pictures, takes the
// address options from the fragment, and a file cut short or damaged on the way says so.
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {test} from 'node:test';

import {inEachBrowser} from './support/browser.mjs';
import {PageDriver, expectedPictures, playAndCompare, siteDir} from './support/page_driver.mjs';

const file = join(siteDir, 'dynchar.html');
const fileUrl = pathToFileURL(file).href;
const fileDamaged = 'dynchar could not be loaded from this file. It may have been cut short on the way: save it again from where it came from.';
const cannotUnpack = 'This browser cannot run dynchar from this file: it cannot unpack the program the file carries. Please open it in an up-to-date browser.';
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
        const program = block('dynchar-program'), module = block('dynchar-wasm');
        // A letter of the module's base64 changed: the gzip's check finds it.
        const changed = whole[module.middle] === 'A' ? 'B' : 'A';
        const cases = [
            {name: 'cut-in-script', text: whole.slice(0, program.middle), message: fileDamaged},
            {name: 'cut-in-module', text: whole.slice(0, module.middle), message: fileDamaged},
            {name: 'changed-module', text: whole.slice(0, module.middle) + changed + whole.slice(module.middle + 1), message: fileDamaged},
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
});
