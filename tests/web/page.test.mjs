// The program in a web page, in headless Chromium and in Firefox: what the page shows is compared,
// picture by picture, with what the headless back-end composes for the same keys.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {test} from 'node:test';

import {inEachBrowser} from './support/browser.mjs';
import {Downloads, PageDriver, assertShows, difference, expectedPictures, keepFailure, playAndCompare, siteDir} from './support/page_driver.mjs';

inEachBrowser('the page', {timeout: 120000}, session => {
    test('starts on the menu, titled "dynchar", with the canvas focused and scaled 2x', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        assert.equal(await driver.page.title(), 'dynchar');
        const layout = await driver.page.$eval('#screen', canvas => {
            const r = canvas.getBoundingClientRect();
            return {focused: document.activeElement === canvas, x: r.x, y: r.y, width: r.width, height: r.height,
                    scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth};
        });
        assert.deepEqual(layout, {focused: true, x: 0, y: 32, width: 1280, height: 960, scrolls: false});
        await assertShows(driver, expectedPictures([])[1], 'menu');
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });

    test('menu: the markers move and wrap around at both ends', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const keys = ['down', 'down', 'down', 'up', 'up', 'H', 'P'];
        await playAndCompare(driver, expectedPictures(keys), keys, 'menu-markers');
        await driver.page.close();
    });

    test('title page: its lines blink, its cursor with them; any key brings the menu back', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const expected = expectedPictures(['down', 'enter', 'x']);
        await playAndCompare(driver, expected, ['down', 'enter'], 'title');
        const title = expected[3];
        assert.ok(title.blink, 'the title page is on the text screen');
        const seen = new Set();
        for (let shot = 0; shot < 40 && seen.size < 2; ++shot) {
            const actual = await driver.picture();
            if (!difference(actual, title)) seen.add('visible');
            else if (!difference(actual, title.blink)) seen.add('hidden');
            else assert.fail(`title page: neither blink phase: ${difference(actual, title)} (${keepFailure('title-blink', actual)})`);
            await new Promise(resolve => setTimeout(resolve, 60));
        }
        assert.deepEqual([...seen].sort(), ['hidden', 'visible']);
        await driver.play(['x']);
        await assertShows(driver, expected[4], 'title-back');
        await driver.page.close();
    });

    test('a study run draws the same pictures as the headless back-end', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        // Program; any key past the introduction; a count typed with a Cyrillic letter rubbed
        // out; T1 investigated; six values with points and a minus sign; a curve; Enter and a
        // new T1; Esc ends the request; Esc on the next legend screen returns to the menu.
        const reach = ['enter', 'x', 'й', 'backspace', '2', 'enter', 'o',
                       '0.5', 'enter', '1.5', 'enter', '-0.5', 'enter', '1', 'enter', '0.25', 'enter', '1.5', 'enter'];
        const reentry = ['enter', '3'];
        const end = ['esc', 'esc'];
        const expected = expectedPictures([...reach, ...reentry, 'enter', ...end]);
        await playAndCompare(driver, expected, [...reach, ...reentry], 'study');
        await playAndCompare(driver, expected, ['enter'], 'study-curve');
        await playAndCompare(driver, expected, end, 'study-end');
        assert.equal(expected.length - 1, await driver.waits(), 'every picture of the headless run was compared');
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });

    test('characters whose code page 866 codes are control codes type nothing: ← ♪ § at the menu', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        // As Esc, Enter and Ctrl+U they would end the program, start the study and be a key; the
        // Down after them is the first key the program gets.
        for (const character of ['←', '♪', '§']) await driver.sendKey(character);
        await driver.play(['down']);
        assert.equal(await driver.page.title(), 'dynchar');
        await assertShows(driver, expectedPictures(['down'])[2], 'control-glyphs-menu');
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });

    test('keys: codes, scan codes and which browser actions are prevented', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        // [event, value handed to the program or null, default prevented, fullscreen]
        const flag = 0x1000000;
        const cases = [
            [{key: 'Enter', code: 'Enter'}, flag | 13, true],
            [{key: 'Enter', code: 'NumpadEnter'}, flag | 13, true],
            [{key: 'Escape', code: 'Escape'}, flag | 27, true],
            [{key: 'Backspace', code: 'Backspace'}, flag | 8, true],
            [{key: 'Tab', code: 'Tab'}, flag | 9, true],
            [{key: 'ArrowUp', code: 'ArrowUp'}, flag | 72 << 8, true],
            [{key: 'ArrowDown', code: 'Numpad2'}, flag | 80 << 8, true],
            [{key: 'ArrowLeft', code: 'ArrowLeft'}, flag | 75 << 8, true],
            [{key: 'ArrowRight', code: 'ArrowRight'}, flag | 77 << 8, true],
            [{key: 'Home', code: 'Home'}, flag | 71 << 8, true],
            [{key: 'End', code: 'End'}, flag | 79 << 8, true],
            [{key: 'PageUp', code: 'PageUp'}, flag | 73 << 8, true],
            [{key: 'PageDown', code: 'PageDown'}, flag | 81 << 8, true],
            [{key: 'Insert', code: 'Insert'}, flag | 82 << 8, true],
            [{key: 'Delete', code: 'Delete'}, flag | 83 << 8, true],
            [{key: 'F1', code: 'F1'}, flag | 59 << 8, false],
            [{key: 'F5', code: 'F5'}, flag | 63 << 8, false],
            [{key: 'F10', code: 'F10'}, flag | 68 << 8, false],
            [{key: 'F11', code: 'F11'}, flag | 133 << 8, false],
            [{key: 'F12', code: 'F12'}, flag | 134 << 8, false],
            [{key: '7', code: 'Digit7'}, 0x37, true],
            [{key: '.', code: 'NumpadDecimal'}, 0x2e, true],
            [{key: ' ', code: 'Space'}, 0x20, true],
            [{key: 'E', code: 'KeyE', shiftKey: true}, 0x45, true],
            [{key: 'й', code: 'KeyQ'}, 0x439, true],
            [{key: 'Ї', code: 'BracketRight', shiftKey: true}, 0x407, true],
            [{key: 'ArrowLeft', code: 'ArrowLeft', altKey: true}, flag | 75 << 8, false],
            [{key: 'r', code: 'KeyR', ctrlKey: true}, flag | 18, false],
            [{key: 'к', code: 'KeyR', ctrlKey: true}, flag | 18, false],
            [{key: 'w', code: 'KeyW', metaKey: true}, null, false],
            [{key: 'd', code: 'KeyD', altKey: true}, null, false],
            [{key: '@', code: 'KeyQ', ctrlKey: true, altKey: true, altGraph: true}, 0x40, true],
            [{key: 'Shift', code: 'ShiftLeft', shiftKey: true}, null, false],
            [{key: 'Dead', code: 'Quote'}, null, false],
        ];
        for (const [event, value, prevented] of cases) {
            const result = await driver.page.evaluate(e => {
                const press = window.dynchar.keyOf({...e, getModifierState: state => state === 'AltGraph' && !!e.altGraph});
                return press ? {value: press.value ?? null, prevent: press.prevent} : {value: null, prevent: false};
            }, event);
            assert.deepEqual(result, {value, prevent: prevented}, JSON.stringify(event));
        }
        const alt = await driver.page.evaluate(() => window.dynchar.keyOf({key: 'Enter', code: 'Enter', altKey: true}));
        assert.deepEqual(alt, {fullscreen: true, prevent: true});

        // Real key events: the page may not scroll or navigate on the program's keys.
        await driver.page.evaluate(() => {
            window.prevented = [];
            window.addEventListener('keydown', e => window.prevented.push([e.key, e.defaultPrevented]));
        });
        for (const key of ['ArrowDown', 'Backspace', 'F5', 'F12']) await driver.page.keyboard.press(key);
        await driver.page.keyboard.down('Control');
        await driver.page.keyboard.press('KeyR');
        await driver.page.keyboard.up('Control');
        assert.deepEqual(await driver.page.evaluate(() => window.prevented), [
            ['ArrowDown', true], ['Backspace', true], ['F5', false], ['F12', false], ['Control', false], ['r', false]]);
        await driver.page.close();
    });

    // Fullscreen first: in Firefox a download leaves the page without the focus that fullscreen needs.
    // Keys come faster than the program reads them: the page keeps 64, as the program's own buffer
    // does, and drops the rest. At the menu, 63 Downs bring the markers round to "Program" again;
    // of 65, the 64 kept leave them on "Titulka".
    test('65 keys pressed at once: 64 are kept and the rest dropped', async () => {
        const expected = expectedPictures(['down']);
        for (const [downs, shows] of [[63, 1], [65, 2]]) {
            const driver = await PageDriver.open(session.browser, session.server.url);
            const before = await driver.waits();
            await driver.page.evaluate(count => {
                const canvas = document.getElementById('screen');
                for (let i = 0; i < count; ++i) {
                    canvas.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowDown', code: 'ArrowDown', bubbles: true, cancelable: true}));
                    canvas.dispatchEvent(new KeyboardEvent('keyup', {key: 'ArrowDown', code: 'ArrowDown', bubbles: true, cancelable: true}));
                }
            }, downs);
            await driver.waitForWait(before + 1);
            await assertShows(driver, expected[shows], `buffer-${downs}`);
            assert.deepEqual(driver.errors, []);
            await driver.page.close();
        }
    });

    test('Alt+Enter toggles fullscreen; PrintScreen downloads the picture', async () => {
        const downloads = await Downloads.open(session.browser);
        try {
            const driver = await PageDriver.open(downloads.context, session.server.url);
            const fullscreen = () => driver.page.evaluate(() => document.fullscreenElement !== null);
            await driver.page.keyboard.down('Alt');
            await driver.page.keyboard.press('Enter');
            await driver.page.keyboard.up('Alt');
            await driver.page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 5000});
            await driver.page.keyboard.down('Alt');
            await driver.page.keyboard.press('Enter');
            await driver.page.keyboard.up('Alt');
            await driver.page.waitForFunction(() => document.fullscreenElement === null, {timeout: 5000});
            assert.equal(await fullscreen(), false);

            await driver.pressPrintScreen();
            // The notice: a blue box at the bottom of the canvas, naming the file, for about 3 s,
            // looked for at once (the download below may take longer on a busy machine); the
            // downloaded picture holds none of it.
            const blueAt = (picture, x, y) => {
                const i = (y * picture.width + x) * 4;
                return picture.rgba[i] === 0x00 && picture.rgba[i + 1] === 0x00 && picture.rgba[i + 2] === 0xAA;
            };
            for (const started = Date.now(); !blueAt(await driver.picture(), 12, 470);) {
                assert.ok(Date.now() - started < 2000, 'no notice on the canvas after PrintScreen');
                await new Promise(resolve => setTimeout(resolve, 50));
            }
            const files = await downloads.waitFor(1);
            assert.equal(files.length, 1, files.join(', '));
            assert.match(files[0], /^dynchar-\d{8}-\d{6}\.png$/);
            assert.equal(difference(downloads.picture(files[0]), expectedPictures([])[1]), null);
            // Neither reached the program: the menu still waits for its first key.
            assert.equal(await driver.waits(), 1);
            const started = Date.now();
            for (;;) {
                if (difference(await driver.picture(), expectedPictures([])[1]) === null) break;
                assert.ok(Date.now() - started < 5000, 'the notice is still on the canvas 5 s later');
                await new Promise(resolve => setTimeout(resolve, 100));
            }
        } finally {
            await downloads.close();
        }
    });

    test('the end of the program: a line and a button that starts it again at the menu', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const ended = async () => {
            await driver.page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 5000});
            return driver.page.evaluate(() => ({
                title: document.title,
                text: document.getElementById('message-text').textContent,
                button: document.getElementById('restart').textContent,
                canvasHidden: document.getElementById('screen').hidden,
                buttonFocused: document.activeElement === document.getElementById('restart'),
            }));
        };
        const endedPage = {title: 'dynchar (ended)', text: 'The program has ended.', button: 'Start again',
                           canvasHidden: true, buttonFocused: true};
        await driver.sendKey('esc');
        assert.deepEqual(await ended(), endedPage);
        await driver.page.click('#restart');
        await driver.waitForWait(2);
        assert.equal(await driver.page.title(), 'dynchar');
        assert.equal(await driver.page.evaluate(() => document.activeElement.id), 'screen');
        await assertShows(driver, expectedPictures([])[1], 'restarted-menu');
        // Enter on "Exit" ends it as well.
        await driver.play(['up']);
        await driver.sendKey('enter');
        assert.deepEqual(await ended(), endedPage);
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });

    test('a held Enter on "Start again" starts one run, and its repeats do not reach it', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        await driver.sendKey('esc');
        await driver.page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 5000});
        // The first press clicks the button; the ones that follow are the key's auto-repeat.
        for (let n = 0; n < 8; ++n) await driver.page.keyboard.down('Enter');
        await driver.waitForWait(2);
        for (let n = 0; n < 8; ++n) await driver.page.keyboard.down('Enter');
        await driver.page.keyboard.up('Enter');
        // Keys are handled in order: a Down after the repeats finds the menu of the new run.
        await driver.sendKey('down');
        await driver.waitForWait(3);
        await assertShows(driver, expectedPictures(['down'])[2], 'restarted-held-enter');
        assert.equal(await driver.waits(), 3);
        // A new press of the key after its release reaches the program.
        await driver.sendKey('enter');
        await driver.waitForWait(4);
        await assertShows(driver, expectedPictures(['down', 'enter'])[3], 'restarted-title');
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });

    // Chromium fetches nothing for a page opened as a file; Firefox fetches the files beside it.
    test(`opened as a file, the page ${session.engine === 'firefox' ? 'starts the program' : 'says that it needs a web server, or dynchar.html'}`, async () => {
        const page = await session.browser.newPage();
        await page.goto(pathToFileURL(join(siteDir, 'index.html')).href);
        if (session.engine === 'firefox') {
            const driver = new PageDriver(page);
            await driver.waitForWait(1);
            await assertShows(driver, expectedPictures([])[1], 'file-menu');
        } else {
            await page.waitForFunction(() => !document.getElementById('message').hidden, {timeout: 5000});
            assert.equal(await page.$eval('#message-text', element => element.textContent),
                         'This browser does not run the site\'s page from a file. Open dynchar.html instead (the page in one file, beside this one), or open the page through a web server.');
        }
        await page.close();
    });

    test('a browser without WebAssembly gets a line saying so', async () => {
        const page = await session.browser.newPage();
        await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
        await page.goto(session.server.url);
        const shown = await page.evaluate(() => ({
            text: document.getElementById('message').hidden ? null : document.getElementById('message-text').textContent,
            canvasHidden: document.getElementById('screen').hidden,
            script: !!document.querySelector('script[src="dynchar.js"]'),
        }));
        assert.deepEqual(shown, {text: 'This browser cannot run dynchar: it has no WebAssembly. Please open the page in an up-to-date browser.',
                                 canvasHidden: true, script: false});
        await page.close();
    });
});
