// The page on a tablet and a phone, in headless Chromium's touch emulation, and its on-screen keys
// on a desktop: a study run done by taps alone shows the pictures that the same keys typed give;
// a phone held upright suggests turning it, and a double tap enlarges the picture. The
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

const phone = {
    upright: {width: 390, height: 844, deviceScaleFactor: 3},
    sideways: {width: 844, height: 390, deviceScaleFactor: 3},
};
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

// The line that suggests turning a phone, where it is shown, the picture and its room.
function phoneLayout(page) {
    return page.evaluate(() => {
        const box = id => {
            const r = document.getElementById(id).getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
        };
        const hint = document.getElementById('turn-hint');
        return {hint: getComputedStyle(hint).display === 'none' ? null : box('turn-hint'), hintText: hint.textContent,
                canvas: box('screen'), stage: box('stage'), strip: box('keys'), zoomed: document.getElementById('screen').dataset.zoomed,
                scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight};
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

    // Upright (320 to 412 px wide) the picture is small: a line between it and the keys suggests
    // turning the phone; held sideways, and on a tablet, there is none.
    test('on a phone held upright a line suggests turning it, clear of the picture and the keys; sideways it goes', async () => {
        for (const [upright, ...turned] of [[phone.upright, phone.sideways, tablet.portrait],
                                             [{width: 320, height: 568, deviceScaleFactor: 2}, {width: 568, height: 320, deviceScaleFactor: 2}]]) {
            const driver = await PageDriver.open(session.browser, session.server.url, {viewport: upright, touch: true});
            const shown = await phoneLayout(driver.page);
            assert.ok(shown.hint, `${upright.width} x ${upright.height}: the line is shown`);
            assert.equal(shown.hintText, 'Turn the phone sideways or double-tap the picture to enlarge it.');
            assert.ok(shown.canvas.bottom <= shown.hint.top && shown.hint.bottom <= shown.strip.top,
                      `the line ${JSON.stringify(shown.hint)} stands between the picture and the keys`);
            assert.equal(shown.scrolls, false);
            for (const viewport of turned) {
                await driver.page.setViewport({...viewport, hasTouch: true, isMobile: true});
                assert.equal((await phoneLayout(driver.page)).hint, null, `${viewport.width} x ${viewport.height}: no line`);
            }
            await driver.page.close();
        }
    });

    // A key typed (`during`: the curve's Enter, a menu's Down) is answered while the picture is
    // enlarged and moved; the taps are no keys, and the on-screen keys work on (`after`). Enlarged,
    // the picture takes twice 1.83 device pixels a picture pixel on 390 px (drawn at 4, scaled
    // down), twice 1 on 320 px.
    test('a double tap shows the picture at twice the size, a finger moves it, the curve goes on; a double tap brings it back', async () => {
        const toCurve = ['enter', 'x', '1', 'enter', 'o', '1', 'enter', '1', 'enter', '0', 'enter', '1', 'enter', '0', 'enter', '3'];
        for (const [viewport, before, during, after] of [[phone.upright, toCurve, 'enter', 'esc'],
                                                          [{width: 320, height: 568, deviceScaleFactor: 2}, [], 'down', 'down']]) {
            const expected = expectedPictures([...before, during, after]);
            const driver = await PageDriver.open(session.browser, session.server.url, {viewport, touch: true});
            const n = await driver.play(before);
            const own = (await phoneLayout(driver.page)).canvas;
            const doubleTap = async (x, y) => {
                const client = await driver.client();
                const touch = (type, points) => client.send('Input.dispatchTouchEvent', {type, touchPoints: points});
                await Promise.all([touch('touchStart', [{x, y}]), touch('touchEnd', []), touch('touchStart', [{x, y}]), touch('touchEnd', [])]);
            };
            await driver.sendKey(during);
            const [x, y] = [own.left + own.width / 4, own.top + own.height / 4];
            await doubleTap(x, y);
            await driver.page.waitForFunction(() => document.getElementById('screen').dataset.zoomed === 'true', {timeout: 5000});
            const {canvas: large, stage} = await phoneLayout(driver.page);
            assert.ok(Math.abs(large.width - 2 * own.width) < 0.1 && Math.abs(large.height - 2 * own.height) < 0.1,
                      `${viewport.width} x ${viewport.height}: ${JSON.stringify(large)} is twice ${JSON.stringify(own)}`);
            assert.ok(Math.abs(large.left + large.width / 4 - x) < 1, 'the point tapped stays under the finger');
            await driver.page.touchscreen.touchStart(x, y);
            await driver.page.touchscreen.touchMove(x - 60, y - 60);
            await driver.page.touchscreen.touchEnd();
            // Left by 60 px; up by as much as the room lets it, where it is higher than the room.
            const moved = (await phoneLayout(driver.page)).canvas;
            const up = large.height > stage.height ? Math.min(60, large.top - (stage.bottom - large.height)) : 0;
            assert.ok(Math.abs(moved.left - (large.left - 60)) < 1 && Math.abs(moved.top - (large.top - up)) < 1,
                      `moved from ${large.left}, ${large.top} to ${moved.left}, ${moved.top}`);
            await driver.waitForWait(n + 1);
            await doubleTap(x - 60, y - 60);
            await driver.page.waitForFunction(() => document.getElementById('screen').dataset.zoomed === 'false', {timeout: 5000});
            assert.deepEqual((await phoneLayout(driver.page)).canvas, own, 'back at its own size and place');
            await assertShows(driver, expected[n + 1], `zoomed-${viewport.width}-${during}`);
            assert.equal(await driver.waits(), n + 1, 'the taps reached the program as no keys');
            await driver.tap(after);
            await driver.waitForWait(n + 2);
            await assertShows(driver, expected[n + 2], `zoomed-${viewport.width}-${after}`);
            assert.equal((await phoneLayout(driver.page)).zoomed, 'false');
            assert.deepEqual(driver.errors, []);
            await driver.page.close();
        }
    });

    // Two taps make a double tap when the second ends at most 500 ms after the first: the taps'
    // times are set on the events themselves, so the test is the same on a loaded machine.
    test('two taps 400 ms apart enlarge the picture; 600 ms apart they do not', async () => {
        for (const [gapMs, zoomed] of [[600, 'false'], [400, 'true']]) {
            const driver = await PageDriver.open(session.browser, session.server.url, {viewport: phone.upright, touch: true});
            const shown = await driver.page.evaluate(gap => {
                const canvas = document.getElementById('screen');
                const r = canvas.getBoundingClientRect();
                const [x, y] = [r.left + r.width / 2, r.top + r.height / 2];
                const at = (type, timeStamp) => {
                    const event = new PointerEvent(type, {pointerId: 7, pointerType: 'touch', isPrimary: true, clientX: x, clientY: y, bubbles: true});
                    Object.defineProperty(event, 'timeStamp', {value: timeStamp});
                    canvas.dispatchEvent(event);
                };
                const start = performance.now();
                at('pointerdown', start);
                at('pointerup', start + 50);
                at('pointerdown', start + 50 + gap - 50);
                at('pointerup', start + 50 + gap);
                return canvas.dataset.zoomed ?? 'false';
            }, gapMs);
            assert.equal(shown, zoomed, `${gapMs} ms apart`);
            assert.deepEqual(driver.errors, []);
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
        // The browser's zoom is allowed (pinch), the double tap on the picture and the keys is the page's.
        assert.deepEqual(styles, {viewport: 'width=device-width, initial-scale=1',
                                  canvas: 'pinch-zoom', keys: 'pinch-zoom', select: 'none'});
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
