// "?exact" in the page's address, or "#exact" (the page in one file, opened from file://, takes
// its options from the fragment): the title says so, and the damped curve of T1 = 1, T2 = 2 is
// the element's slow swing, ending at (634, 235) (value 1.318, row 105 of the plot), where the
// page without it ends the original curve at (634, 282). The critically damped T1 = 2, T2 = 1
// draws its curve in both, through the same rows after the step; before it, at t = -1.5, the
// exact curve rests at 0 (screen row 301) and the original formulas are drawn on (row 140).
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {test} from 'node:test';

import {inEachBrowser} from './support/browser.mjs';
import {PageDriver, siteDir} from './support/page_driver.mjs';

const magenta = [0xaa, 0x00, 0xaa];
const oneFile = pathToFileURL(join(siteDir, 'dynchar.html')).href;

function colourAt(picture, x, y) {
    const i = (y * picture.width + x) * 4;
    return [picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]];
}

// Firefox runs the cases marked `both`: an option after ? and after #, on the site and in the file.
// The file without an option draws the original curves in single_file.test.mjs.
inEachBrowser('the exact mode', {timeout: 120000}, session => {
    for (const {page, query, title, endRow, otherRow} of [
        {page: 'site', query: '?exact', title: 'dynchar (exact)', endRow: 235, otherRow: 282, both: true},
        {page: 'site', query: '', title: 'dynchar', endRow: 282, otherRow: 235},
        {page: 'site', query: '#exact', title: 'dynchar (exact)', endRow: 235, otherRow: 282},
        {page: 'one file', query: '#exact', title: 'dynchar (exact)', endRow: 235, otherRow: 282, both: true},
    ].filter(example => example.both || session.engine === 'chromium')) {
        const name = page === 'site' ? 'the page' : 'the page in one file';
        test(`${name}${query ? ' with ' + query : ''} is titled "${title}" and ends the curve on row ${endRow}`, async () => {
            const address = (page === 'site' ? session.server.url : oneFile) + query;
            const driver = await PageDriver.open(session.browser, address);
            assert.equal(await driver.page.title(), title);
            // Program; past the introduction; one request; Q investigated: T1 T2 K Xn Xk Q.
            await driver.play(['enter', 'x', '1', 'enter', 'q',
                               '1', 'enter', '2', 'enter', '1', 'enter', '0', 'enter', '1', 'enter', '0', 'enter']);
            const picture = await driver.picture();
            assert.deepEqual(colourAt(picture, 634, endRow), magenta);
            assert.notDeepEqual(colourAt(picture, 634, otherRow), magenta);
            assert.deepEqual(driver.errors, []);
            await driver.page.close();
        });
    }

    for (const {query, rowBefore, otherRow} of [
        {query: '?exact', rowBefore: 301, otherRow: 140},
        {query: '', rowBefore: 140, otherRow: 301},
    ]) {
        test(`the page${query ? ' with ' + query : ''} draws the curve of T1 = 2, T2 = 1`, async () => {
            const driver = await PageDriver.open(session.browser, session.server.url + query);
            await driver.play(['enter', 'x', '1', 'enter', 'q',
                               '2', 'enter', '1', 'enter', '1', 'enter', '0', 'enter', '1', 'enter', '0', 'enter']);
            const picture = await driver.picture();
            for (const [x, y] of [[307, rowBefore], [432, 288], [582, 256]]) {
                assert.deepEqual(colourAt(picture, x, y), magenta, `(${x}, ${y})`);
            }
            assert.notDeepEqual(colourAt(picture, 307, otherRow), magenta);
            assert.deepEqual(driver.errors, []);
            await driver.page.close();
        });
    }
});
