// The page through a lesson, in Chromium and in Firefox: the keys reach the program wherever the
// student clicked, Ctrl+F5 saves a picture instead of reloading, a study in progress is not
// reloaded away without a question, and the ended page starts the program again.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {inEachBrowser} from './support/browser.mjs';
import {Downloads, PageDriver, assertShows, difference, expectedPictures} from './support/page_driver.mjs';

// Program; past the introduction; two requests: the study is in progress from here.
const toCount = ['enter', 'x', '2', 'enter'];

inEachBrowser('the page in a lesson', {timeout: 120000}, session => {
    test('after a click on the black page, on the keys\' toggle or on the picture, the keys move the menu\'s markers', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const expected = expectedPictures(['down', 'down', 'down']);
        const clicks = [
            ['the black page above the picture', async () => driver.page.mouse.click(200, 10)],
            ['the keys\' toggle', async () => driver.page.click('#keys-toggle')],
            ['the picture', async () => driver.page.click('#screen')],
        ];
        let n = 1;
        for (const [where, click] of clicks) {
            await click();
            await driver.page.keyboard.press('ArrowDown');
            await driver.waitForWait(++n);
            await assertShows(driver, expected[n], `keys-after-a-click-on-${where.replaceAll(/\W+/g, '-')}`);
        }
        assert.equal(await driver.page.evaluate(() => document.activeElement === document.getElementById('screen')), true,
                     'a click on the picture focuses it');
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });

    test('Ctrl+F5 saves the picture and does not reload; pictures within one second are -2, -3', async () => {
        const downloads = await Downloads.open(session.browser);
        try {
            const driver = await PageDriver.open(downloads.context, session.server.url);
            // One second for all three, whatever the clock says (the program's clock is Date.now).
            await driver.page.evaluate(() => {
                const RealDate = Date;
                const fixed = new RealDate(2026, 8, 1, 8, 30, 5).getTime();
                window.Date = class extends RealDate {
                    constructor(...args) {
                        if (args.length) super(...args); else super(fixed);
                    }

                    static now() {
                        return fixed;
                    }
                };
                window.reloaded = false;
                window.prevented = [];
                window.addEventListener('keydown', event => { if (event.key === 'F5') window.prevented.push(event.defaultPrevented); });
            });
            for (let i = 0; i < 3; ++i) {
                await driver.page.keyboard.down('Control');
                await driver.page.keyboard.press('F5');
                await driver.page.keyboard.up('Control');
            }
            const files = await downloads.waitFor(3);
            assert.deepEqual(files, ['dynchar-20260901-083005-2.png', 'dynchar-20260901-083005-3.png', 'dynchar-20260901-083005.png']);
            for (const file of files) assert.equal(difference(downloads.picture(file), expectedPictures([])[1]), null, file);
            assert.deepEqual(await driver.page.evaluate(() => ({reloaded: window.reloaded, prevented: window.prevented})),
                             {reloaded: false, prevented: [true, true, true]});
            // None of them reached the program: the menu still waits for its first key.
            assert.equal(await driver.waits(), 1);
        } finally {
            await downloads.close();
        }
    });

    test('leaving asks first while a study is in progress, not at the menu nor on the ended page', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        // What a reload would meet now: whether the page asks to stay. The event is the one the
        // browser sends as the page is about to be left.
        const asks = () => driver.page.evaluate(() => {
            const event = new Event('beforeunload', {cancelable: true});
            window.dispatchEvent(event);
            return event.defaultPrevented;
        });
        assert.equal(await asks(), false, 'at the menu');
        await driver.play(toCount);
        assert.equal(await asks(), true, 'past the request count');
        // A real reload: the browser asks, the student stays, the study goes on.
        const asked = new Promise(resolve => driver.page.once('dialog', async dialog => {
            resolve(dialog.type());
            await dialog.dismiss();
        }));
        const waits = await driver.waits();
        driver.page.reload().catch(() => {});
        assert.equal(await asked, 'beforeunload');
        assert.equal(await driver.waits(), waits);
        // Esc on the legend screen ends the requests: back at the menu.
        await driver.play(['esc']);
        assert.equal(await asks(), false, 'back at the menu');
        await driver.sendKey('esc');
        await driver.page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 5000});
        assert.equal(await asks(), false, 'on the ended page');
        // A real reload goes through without a question.
        await driver.page.reload();
        await driver.waitForWait(1);
        await driver.page.close();
    });

    test('the ended page shows neither the on-screen keys nor their toggle; Enter, or a click on the page, starts again', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const shown = () => driver.page.evaluate(() => ({
            message: !document.getElementById('message').hidden,
            strip: !document.getElementById('keys').hidden,
            toggle: !document.getElementById('keys-toggle').hidden,
        }));
        await driver.page.click('#keys-toggle');
        assert.deepEqual(await shown(), {message: false, strip: true, toggle: true});
        for (const [n, restart] of [[2, () => driver.page.keyboard.press('Enter')],
                                    [3, () => driver.page.mouse.click(30, 30)]]) {
            await driver.sendKey('esc');
            await driver.page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 5000});
            assert.deepEqual(await shown(), {message: true, strip: false, toggle: false});
            await restart();
            await driver.waitForWait(n);
            assert.deepEqual(await shown(), {message: false, strip: true, toggle: true}, 'the keys as chosen before');
            assert.equal(await driver.page.title(), 'dynchar');
            await assertShows(driver, expectedPictures([])[1], `restarted-${n}`);
        }
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });
});
