// The page on a tablet, in headless Chromium's touch emulation, and its on-screen keys on a
// desktop: a study run done by taps alone shows the pictures that the same keys typed give. The
// tablet's and the phone's tests stay in Chromium: Firefox's WebDriver BiDi has no touch or
// mobile emulation (no coarse pointer, no isMobile viewport); the desktop's run in both.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {inEachBrowser, siteInBrowser} from './support/browser.mjs';
import {PageDriver, assertShows, expectedPictures} from './support/page_driver.mjs';

// The menu, the count, a parameter key, six values with points, minus signs and an exponent,
// the curve, a re-entry with a new value, Esc back to the menu.
const study = ['down', 'up', 'enter', '5', '1', 'enter', 'w',
               '1.5', 'enter', '0.5', 'enter', '2', 'enter', '-0.5', 'enter', '0', 'enter', '1e-1', 'enter',
               'enter', '-1', 'enter', 'esc'];

const tablet = {
    portrait: {width: 768, height: 1024, deviceScaleFactor: 2},
    landscape: {width: 1024, height: 768, deviceScaleFactor: 2},
};

// Where the canvas, the strip and the toggle are, and whether the page scrolls.
function layout(page) {
    return page.evaluate(() => {
        const box = id => {
            const element = document.getElementById(id);
            if (element.hidden) return null;
            const r = element.getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
        };
        return {
            canvas: box('screen'), strip: box('keys'), toggle: box('keys-toggle'),
            scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
            focused: document.activeElement === document.getElementById('screen'),
        };
    });
}

describe('on a tablet', {timeout: 120000}, () => {
    const session = siteInBrowser('chromium');
    for (const [orientation, viewport] of Object.entries(tablet)) {
        test(`${orientation}: the keys are shown by themselves, and a study run by taps alone shows the typed run's pictures`, async () => {
            const driver = await PageDriver.open(session.browser, session.server.url, {viewport, touch: true});
            const shown = await layout(driver.page);
            assert.equal(shown.toggle, null, 'no toggle where the pointer is coarse');
            assert.ok(shown.strip, 'the on-screen keys are shown');
            if (orientation === 'portrait') {
                assert.ok(shown.canvas.bottom <= shown.strip.top, 'the picture stands above the keys');
            } else {
                assert.ok(shown.canvas.right <= shown.strip.left, 'the picture stands beside the keys');
            }
            assert.equal(shown.scrolls, false);

            const expected = expectedPictures(study);
            await driver.play(study, async n => {
                if (expected[n]) await assertShows(driver, expected[n], `tablet-${orientation}-wait-${n}`);
            }, key => driver.tap(key));
            assert.equal(await driver.waits(), expected.length - 1, 'every picture of the typed run was compared');
            const afterwards = await layout(driver.page);
            assert.equal(afterwards.focused, true, 'the canvas keeps the focus');
            assert.equal(afterwards.scrolls, false);
            assert.deepEqual(driver.errors, []);
            await driver.page.close();
        });
    }

    // Held sideways the picture takes a whole factor (82 % of the room), upright it fills it.
    test('on a phone the picture takes at least 80 % of the room beside the keys, its pixels square', async () => {
        for (const viewport of [{width: 390, height: 844, deviceScaleFactor: 3}, {width: 844, height: 390, deviceScaleFactor: 3}]) {
            const driver = await PageDriver.open(session.browser, session.server.url, {viewport, touch: true});
            const shown = await layout(driver.page);
            const width = shown.canvas.right - shown.canvas.left, height = shown.canvas.bottom - shown.canvas.top;
            // Laid out in 1/64 px, a width of 1280 device pixels at 3 of them a CSS pixel is 426.656.
            assert.ok(Math.abs(width / height - 4 / 3) < 1e-3, `${width} x ${height} keeps 4:3`);
            const room = viewport.width > viewport.height ? shown.strip.left : viewport.width;
            const fill = Math.min(room, viewport.height * 4 / 3);
            assert.ok(width >= 0.8 * fill && width < fill + 1, `${width} wide takes 80 % of ${fill}`);
            assert.equal(shown.scrolls, false);
            await driver.page.close();
        }
    });

    test('a key held down is one key, and shows that it was pressed', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url, {viewport: tablet.portrait, touch: true});
        const button = await driver.page.$('#keys button[data-key="ArrowDown"]');
        const box = await button.boundingBox();
        await driver.page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
        assert.equal(await button.evaluate(b => b.classList.contains('pressed')), true);
        // The key arrives once; held on for longer than a keyboard's repeat delay, it arrives
        // no more.
        await driver.waitForWait(2);
        await new Promise(resolve => setTimeout(resolve, 800));
        await driver.page.touchscreen.touchEnd();
        assert.equal(await driver.waits(), 2);
        await assertShows(driver, expectedPictures(['down'])[2], 'held-key');
        await driver.page.close();
    });

    test('the ended page hides the keys; a tap on it starts again, the tap on Esc that ended the program does not', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url, {viewport: tablet.portrait, touch: true});
        await driver.tap('esc');
        await driver.page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 5000});
        // Two frames later the tap's click has come and gone.
        await driver.page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        assert.deepEqual(await layout(driver.page), {canvas: null, strip: null, toggle: null, scrolls: false, focused: false});
        await driver.page.touchscreen.tap(100, 100);
        await driver.waitForWait(2);
        const shown = await layout(driver.page);
        assert.ok(shown.canvas && shown.strip, 'the picture and the keys are back');
        await assertShows(driver, expectedPictures([])[1], 'tablet-restarted');
        await driver.page.close();
    });

    test('taps neither zoom, scroll nor select: viewport, touch-action and user-select', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url, {viewport: tablet.landscape, touch: true});
        const styles = await driver.page.evaluate(() => ({
            viewport: document.querySelector('meta[name=viewport]').content,
            canvas: getComputedStyle(document.getElementById('screen')).touchAction,
            keys: getComputedStyle(document.querySelector('#keys button')).touchAction,
            select: getComputedStyle(document.body).userSelect,
        }));
        assert.deepEqual(styles, {viewport: 'width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no',
                                  canvas: 'none', keys: 'none', select: 'none'});
        // A double tap on the canvas and on a key: the page keeps its scale, two keys reach the program.
        const canvas = await (await driver.page.$('#screen')).boundingBox();
        await driver.page.touchscreen.tap(canvas.x + 10, canvas.y + 10);
        await driver.page.touchscreen.tap(canvas.x + 10, canvas.y + 10);
        await driver.tap('down');
        await driver.tap('down');
        await driver.waitForWait(3);
        assert.equal(await driver.page.evaluate(() => visualViewport.scale), 1);
        assert.equal(await driver.page.evaluate(() => window.getSelection().toString()), '');
        await driver.page.close();
    });
});

inEachBrowser('on a desktop', {timeout: 60000}, session => {
    test('the keys are hidden until the toggle shows them, beside the picture; clicks on them are keys', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const hidden = await layout(driver.page);
        assert.equal(hidden.strip, null);
        assert.ok(hidden.toggle, 'a toggle is there');
        await driver.page.click('#keys-toggle');
        const shown = await layout(driver.page);
        assert.ok(shown.strip && shown.canvas.right <= shown.strip.left, 'the keys stand beside the picture');
        assert.equal(shown.focused, true, 'the canvas keeps the focus');
        assert.equal(shown.scrolls, false);
        await driver.page.click('#keys button[data-key="ArrowDown"]');
        await driver.waitForWait(2);
        await assertShows(driver, expectedPictures(['down'])[2], 'desktop-strip-down');
        await driver.page.click('#keys-toggle');
        assert.equal((await layout(driver.page)).strip, null);
        await driver.page.close();
    });
});
