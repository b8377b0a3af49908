// The picture's size on laptops, desktops, tablets and phones at the display scalings they use
// (device scale factors 1 to 2, and 3 on a phone), in Chromium and in Firefox: it takes at least
// 80 % of the room; at a whole number of device pixels a picture pixel each is a square of one
// colour; elsewhere no column or row of picture pixels comes out twice as wide as its
// neighbour; the keys' toggle never stands on it, and the on-screen keys' labels fit their keys.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {inEachBrowser} from './support/browser.mjs';
import {PageDriver, assertShows, decode, expectedPictures} from './support/page_driver.mjs';

// [width, height, device scale factor, what the room allows: 'whole' or 'fill'], the first three
// in Firefox as well (its scaling is the engine's own; the sizes are the page's arithmetic)
const screens = [
    [1366, 768, 1, 'fill'],      // a common laptop: 1.6 device pixels a picture pixel
    [1536, 739, 1.25, 'fill'],   // 1920 x 1080 at 125 %, in a window
    [1920, 1080, 1, 'whole'],
    [1600, 789, 1.2, 'fill'],    // 1920 x 1080 at 120 %
    [1280, 631, 1.5, 'fill'],    // 1920 x 1080 at 150 %
    [1920, 1080, 2, 'whole'],
    [1280, 960, 1, 'fill'],      // the picture would reach the top: below the toggle it is smaller
    [1024, 768, 2, 'fill'],
    [768, 1024, 2, 'whole'],     // a tablet, upright
    [390, 844, 3, 'fill'],       // a phone, upright
    [800, 900, 1, 'whole'],      // the whole factor fills exactly 80 % of the width
];

// Where the canvas and the toggle are, in CSS pixels, and how the canvas is drawn.
function layout(page) {
    return page.evaluate(() => {
        const box = element => {
            if (element.hidden) return null;
            const r = element.getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
        };
        const canvas = document.getElementById('screen');
        return {canvas: box(canvas), toggle: box(document.getElementById('keys-toggle')),
                drawnScale: Number(canvas.dataset.drawnScale),
                scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight};
    });
}

// The widths, in device pixels, of the stripes of one picture pixel each that the page shows
// across the middle of the canvas (`across`: 'columns' or 'rows'), edges found where the
// brightness crosses its middle.
async function stripeWidths(driver, across) {
    const box = await driver.page.evaluate(direction => {
        const canvas = document.getElementById('screen');
        const scale = Number(canvas.dataset.drawnScale);
        const context = canvas.getContext('2d');
        // The program's pictures, painted meanwhile, would cover the stripes.
        context.drawImage = context.putImageData = () => {};
        context.fillStyle = '#000';
        context.fillRect(0, 0, canvas.width, canvas.height);
        context.fillStyle = '#fff';
        const count = (direction === 'columns' ? canvas.width : canvas.height) / scale;
        for (let i = 0; i < count; i += 2) {
            if (direction === 'columns') context.fillRect(i * scale, 0, scale, canvas.height);
            else context.fillRect(0, i * scale, canvas.width, scale);
        }
        const r = canvas.getBoundingClientRect();
        return {x: r.x, y: r.y, width: r.width, height: r.height};
    }, across);
    // Of the viewport as it is: Chromium's capture beyond it may resize the page, and a canvas
    // given a new size is cleared.
    const shot = decode(await driver.page.screenshot({clip: box, captureBeyondViewport: false}));
    const [length, step, start] = across === 'columns'
        ? [shot.width, 4, Math.floor(shot.height / 2) * shot.width * 4]
        : [shot.height, shot.width * 4, Math.floor(shot.width / 2) * 4];
    const brightness = i => shot.rgba[start + i * step];
    const edges = [];
    for (let i = 1; i < length; ++i) {
        const a = brightness(i - 1), b = brightness(i);
        if ((a < 128) !== (b < 128)) edges.push(i - 1 + (128 - a) / (b - a));
    }
    return edges.slice(1).map((edge, i) => edge - edges[i]);
}

inEachBrowser('the picture\'s size', {timeout: 120000}, session => {
    for (const [width, height, deviceScaleFactor, expected] of session.engine === 'firefox' ? screens.slice(0, 3) : screens) {
        test(`${width} x ${height} at ${deviceScaleFactor}: ${expected === 'whole' ? 'a whole factor' : 'fills the room smoothly'}, ` +
             'at least 80 % of it, clear of the toggle', async () => {
            const driver = await PageDriver.open(session.browser, session.server.url, {viewport: {width, height, deviceScaleFactor}});
            const shown = await layout(driver.page);
            assert.equal(shown.scrolls, false);
            assert.equal(shown.drawnScale === 1 ? 'whole' : 'fill', expected, `drawn at ${shown.drawnScale}`);
            const {canvas, toggle} = shown;
            assert.ok(canvas.left >= 0 && canvas.top >= 0 && canvas.right <= width + 0.01 && canvas.bottom <= height + 0.01,
                      `the picture ${JSON.stringify(canvas)} lies in the window`);
            assert.ok(canvas.bottom <= toggle.top || canvas.top >= toggle.bottom || canvas.right <= toggle.left || canvas.left >= toggle.right,
                      `the toggle ${JSON.stringify(toggle)} stands clear of the picture ${JSON.stringify(canvas)}`);
            const largest = Math.min(width * 3 / 4, height);
            assert.ok(canvas.height >= 0.8 * largest, `${canvas.height} high takes 80 % of ${largest}`);
            assert.ok(Math.abs(canvas.width / canvas.height - 4 / 3) < 1e-3, `${canvas.width} x ${canvas.height} keeps 4:3`);
            // The picture itself, at either kind of size.
            await assertShows(driver, expectedPictures([])[1], `size-${width}x${height}-${deviceScaleFactor}`);
            if (expected === 'fill') {
                const pixelSize = canvas.width * deviceScaleFactor / 640;
                for (const across of ['columns', 'rows']) {
                    const widths = await stripeWidths(driver, across);
                    assert.ok(widths.length > 300, `${across}: ${widths.length} stripes seen`);
                    for (let i = 1; i < widths.length; ++i) {
                        const ratio = Math.max(widths[i], widths[i - 1]) / Math.min(widths[i], widths[i - 1]);
                        assert.ok(ratio < 1.5, `${across} ${i - 1} and ${i}: ${widths[i - 1].toFixed(2)} and ${widths[i].toFixed(2)} ` +
                                               `device pixels, at ${pixelSize.toFixed(3)} a picture pixel`);
                    }
                }
            }
            assert.deepEqual(driver.errors, []);
            await driver.page.close();
        });
    }

    test('a new device pixel ratio alone (another screen, the zoom) sizes the picture as a fresh load at it does', async () => {
        const sizing = page => page.$eval('#screen', canvas => ({
            width: canvas.width, height: canvas.height, drawnScale: canvas.dataset.drawnScale,
            style: ['width', 'height', 'left', 'top'].map(name => canvas.style[name]).join(' '),
        }));
        const viewport = {width: 1366, height: 768};
        for (const [from, to] of [[1, 2], [2, 1]]) {
            const fresh = await PageDriver.open(session.browser, session.server.url, {viewport: {...viewport, deviceScaleFactor: to}});
            const expected = await sizing(fresh.page);
            await fresh.page.close();
            const driver = await PageDriver.open(session.browser, session.server.url, {viewport: {...viewport, deviceScaleFactor: from}});
            assert.notDeepEqual(await sizing(driver.page), expected, `${from} to ${to}: the sizing differs between the ratios`);
            await driver.page.setViewport({...viewport, deviceScaleFactor: to});
            // Refitted within a few seconds (a second at most is the page's own pace).
            let after = await sizing(driver.page);
            for (const deadline = Date.now() + 3000; JSON.stringify(after) !== JSON.stringify(expected) && Date.now() < deadline;) {
                await new Promise(resolve => setTimeout(resolve, 100));
                after = await sizing(driver.page);
            }
            assert.deepEqual(after, expected, `${from} to ${to}`);
            await assertShows(driver, expectedPictures([])[1], `ratio-${from}-to-${to}`);
            await driver.page.close();
        }
    });

    test('the on-screen keys\' labels fit their keys from 320 px wide on', async () => {
        for (const viewport of [{width: 320, height: 568, deviceScaleFactor: 2}, {width: 360, height: 640, deviceScaleFactor: 3},
                                {width: 412, height: 915, deviceScaleFactor: 2.625}, {width: 568, height: 320, deviceScaleFactor: 2},
                                {width: 667, height: 375, deviceScaleFactor: 2}, {width: 1280, height: 800, deviceScaleFactor: 1}]) {
            const driver = await PageDriver.open(session.browser, session.server.url, {viewport});
            await driver.page.click('#keys-toggle');
            const overflowing = await driver.page.$$eval('#keys button', buttons => buttons
                .filter(button => button.scrollWidth > button.clientWidth || button.scrollHeight > button.clientHeight)
                .map(button => `${button.dataset.key}: ${button.scrollWidth} x ${button.scrollHeight} in ${button.clientWidth} x ${button.clientHeight}`));
            assert.deepEqual(overflowing, [], `${viewport.width} x ${viewport.height}`);
            await driver.page.close();
        }
    });
});
