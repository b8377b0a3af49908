// The lab's options in the page's address: the same names as the window program's command line,
// "name=0" and "name=no" turning one off, unknown names and bad values said in the console; the
// measured values in the console, the record kept in the page for a download, and the text
// chunks of the pictures the page saves.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';
import pngjs from 'pngjs';

import {siteInBrowser} from './support/browser.mjs';
import {PageDriver, difference} from './support/page_driver.mjs';

const session = siteInBrowser();
const {PNG} = pngjs;

// One request investigating T2: T1 = 1, K = 1, Xn = 0, Xk = 1, Q = 0, T2 = 1; and a second T2.
const request = ['enter', 'x', '1', 'enter', 'p', '1', 'enter', '1', 'enter', '0', 'enter', '1', 'enter', '0', 'enter',
                 '1', 'enter'];

// The page at the address, its console's lines kept from the start (driver.lines.log, .warn).
async function open(query) {
    const page = await session.browser.newPage();
    await page.setViewport({width: 1280, height: 1024});
    const driver = new PageDriver(page);
    driver.errors = [];
    driver.lines = {log: [], warn: []};
    page.on('pageerror', error => driver.errors.push(error.message));
    page.on('console', message => driver.lines[message.type()]?.push(message.text()));
    await page.goto(session.server.url + query);
    await driver.waitForWait(1);
    return driver;
}

// CRC-32 of PNG (ISO 3309), over a chunk's type and data.
function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes) {
        c ^= b;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    }
    return (c ^ 0xFFFFFFFF) >>> 0;
}

// The text chunks of a PNG; the CRC of every chunk is checked here, since pngjs skips the
// ancillary ones unchecked.
function textChunks(bytes) {
    const texts = {};
    let at = 8;
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        assert.equal(bytes.readUInt32BE(at + 8 + length), crc32(bytes.subarray(at + 4, at + 8 + length)), `the CRC of ${type}`);
        if (type === 'tEXt') {
            const data = bytes.toString('latin1', at + 8, at + 8 + length);
            const split = data.indexOf('\0');
            texts[data.slice(0, split)] = data.slice(split + 1);
        }
        at += length + 12;
    }
    PNG.sync.read(bytes);  // the picture itself decodes
    return texts;
}

describe('the lab in the page', {timeout: 120000}, () => {
    test('the address takes the options of the command line, and turns them off with 0 or no', async () => {
        for (const [query, title] of [
            ['?lab&time-scale=25', 'dynchar (exact, grid, overlay, measure, time-scale 25)'],
            ['?grid&overlay&measure&time-scale=25', 'dynchar (grid, overlay, measure, time-scale 25)'],
            ['?exact=0', 'dynchar'],
            ['?lab&exact=no&value-scale=10', 'dynchar (grid, overlay, measure, value-scale 10)'],
            ['#lab', 'dynchar (exact, grid, overlay, measure)'],
        ]) {
            const driver = await open(query);
            assert.equal(await driver.page.title(), title, query);
            await driver.page.close();
        }
    });

    test('an unknown name or a bad value is left out and said in the console', async () => {
        const driver = await open('?grid&gird&time-scale=4&scale=2&value-scale=x');
        assert.equal(await driver.page.title(), 'dynchar (grid)');
        await new Promise(resolve => setTimeout(resolve, 200));
        const warnings = driver.lines.warn.join('\n');
        for (const name of ['gird', 'time-scale', 'scale', 'value-scale']) assert.match(warnings, new RegExp(`"${name}"`));
        assert.match(warnings, /time-scale needs a whole number from 5 to 50, not '4'/);
        assert.match(warnings, /scale is not an option of the page/);
        await driver.page.close();
    });

    test('thousands of unknown names are counted, not named one by one; %1E and %1F are said too', async () => {
        const unknown = Array.from({length: 20000}, (_, i) => `unknown${i}`).join('&');
        const driver = await open(`?grid&${unknown}&time%1Fscale=25`);
        assert.equal(await driver.page.title(), 'dynchar (grid)');
        await new Promise(resolve => setTimeout(resolve, 200));
        const warnings = driver.lines.warn;
        assert.ok(warnings.some(line => /"time\\u001fscale": it holds %1E or %1F; it is ignored/.test(line)), warnings.join('\n'));
        assert.ok(warnings.includes('dynchar: 19990 more address options are ignored'), warnings.slice(-3).join('\n'));
        assert.ok(warnings.length <= 12, `${warnings.length} lines in the console`);
        await driver.page.close();
    });

    test('?lab&record: the measured values in the console, the record for a download, texts in pictures', async () => {
        const driver = await open('?lab&record');
        assert.equal(await driver.page.$eval('#record', button => button.hidden), true, 'no button before a curve');
        await driver.play([...request, 'enter', '2', 'enter']);
        const log = driver.lines.log.join('\n');
        assert.match(log, /dynchar: exact, T1=1 T2=1 K=1 Xn=0 Xk=1 Q=0, damped: rise time 10-90 % 1\.63757, overshoot 16\.3034 %/);
        assert.match(log, /dynchar: exact, T1=1 T2=2 /);

        const record = await driver.page.evaluate(() => ({
            shown: !document.getElementById('record').hidden,
            label: document.getElementById('record').textContent,
            lines: [...window.dynchar.recordLines],
        }));
        assert.equal(record.shown, true);
        assert.equal(record.label, 'record.csv');
        assert.equal(record.lines.length, 3);
        assert.match(record.lines[0], /^date_time,mode,T1,T2,K,Xn,Xk,Q,kind,/);
        assert.match(record.lines[1], /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,exact,1,1,1,0,1,0,damped,/);
        assert.match(record.lines[2], /,exact,1,2,1,0,1,0,damped,/);

        await driver.page.close();
    });

    test('?exact&samples&decimal-comma: the samples of each curve for a download beside the record', async () => {
        const driver = await open('?exact&samples&record&decimal-comma');
        assert.equal(await driver.page.$eval('#samples', button => button.hidden), true, 'no button before a curve');
        await driver.play([...request, 'enter', '2', 'enter']);
        const samples = await driver.page.evaluate(() => ({
            shown: !document.getElementById('samples').hidden,
            label: document.getElementById('samples').textContent,
            lines: [...window.dynchar.samplesLines],
            record: [...window.dynchar.recordLines],
        }));
        assert.equal(samples.shown, true);
        assert.equal(samples.label, 'samples.csv');
        assert.equal(samples.lines[0], 'date_time;curve;time;time_since_step;value;exact_value');
        assert.equal(samples.lines.length, 1 + 2 * 505, 'a line a column of each curve');
        // Column 302 is t = 1 for both curves: the second's true value there, in decimal commas.
        assert.match(samples.lines[1 + 505 + 302], /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d;2;1;1;0,\d+;0,\d+$/);
        assert.match(samples.record[0], /^date_time;mode;T1;/);
        await driver.page.close();
    });

    test('a picture names the program, the time and the curves on the screen', async () => {
        const driver = await open('?lab&record');
        await driver.play([...request, 'enter', '2', 'enter']);
        // A picture saved now names the program, the time and the curves on the screen.
        const bytes = await driver.page.evaluate(async () => {
            const blob = await new Promise(resolve => document.getElementById('screen').toBlob(resolve, 'image/png'));
            const png = new Uint8Array(await blob.arrayBuffer());
            return [...window.dynchar.withTexts(png, window.dynchar.pictureTexts())];
        });
        const texts = textChunks(Buffer.from(bytes));
        assert.match(texts.Software, /^dynchar \d+\.\d+\.\d+$/);
        // Each curve with its values, as the console names them.
        assert.match(texts.Description, /^exact formulas; T1=1 T2=1 K=1 Xn=0 Xk=1 Q=0 \(damped: rise time 10-90 % 1\.63757, overshoot 16\.3034 %, peak time 3\.6276, [^)]*\); T1=1 T2=2 K=1 Xn=0 Xk=1 Q=0 \(damped: rise time [^)]*\)$/);
        await driver.page.close();
    });

    test('?measure&overlay: Tab shows the table of the curves in their colours, any key the plot again', async () => {
        const driver = await open('?measure&overlay');
        await driver.play([...request, 'enter', '2', 'enter']);
        const plot = await driver.picture();
        await driver.play(['tab']);
        const table = await driver.picture();
        // Whether a colour (0xRRGGBB) is anywhere in the rectangle of picture pixels.
        const has = (picture, colour, left, top, right, bottom) => {
            for (let y = top; y <= bottom; ++y) {
                for (let x = left; x <= right; ++x) {
                    const i = (y * picture.width + x) * 4;
                    if ((picture.rgba[i] << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2]) === colour) return true;
                }
            }
            return false;
        };
        assert.ok(has(table, 0xFFFF55, 138, 460, 440, 467), 'the line that says how to leave the table');
        assert.ok(has(table, 0x55FF55, 138, 172, 634, 183), 'the first curve in light green');
        assert.ok(has(table, 0xAA00AA, 138, 184, 634, 195), 'the newest in magenta');
        await driver.play(['x']);
        assert.equal(difference(await driver.picture(), plot), null, 'the plot as it was');
        await driver.page.close();
    });
});
