// The page's own texts follow the browser's languages: Ukrainian for a Ukrainian browser.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {inEachBrowser} from './support/browser.mjs';
import {PageDriver} from './support/page_driver.mjs';

inEachBrowser('the page\'s language', {timeout: 60000}, session => {
    test('a Ukrainian browser gets the page\'s texts in Ukrainian', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const texts = () => driver.page.evaluate(() => ({
            lang: document.documentElement.lang,
            toggle: document.getElementById('keys-toggle').textContent,
            up: document.querySelector('#keys button[data-key="ArrowUp"]').getAttribute('aria-label'),
            message: document.getElementById('message').hidden ? null : document.getElementById('message-text').textContent,
            button: document.getElementById('restart').hidden ? null : document.getElementById('restart').textContent,
            title: document.title,
        }));
        assert.deepEqual(await texts(), {lang: 'uk', toggle: 'Клавіші', up: 'Вгору', message: null, button: null, title: 'dynchar'});
        // The line a phone held upright shows (touch.test.mjs shows where).
        assert.equal(await driver.page.$eval('#turn-hint', hint => hint.textContent),
                     'Поверніть телефон горизонтально або двічі торкніться зображення, щоб збільшити його.');
        await driver.sendKey('esc');
        await driver.page.waitForFunction(() => !document.getElementById('message').hidden);
        assert.deepEqual(await texts(), {lang: 'uk', toggle: 'Клавіші', up: 'Вгору', message: 'Програму завершено.',
                                         button: 'Почати знову', title: 'dynchar (завершено)'});
        await driver.page.close();

        const page = await session.browser.newPage();
        await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
        await page.goto(session.server.url);
        assert.equal(await page.$eval('#message-text', element => element.textContent),
                     'Цей браузер не може запустити dynchar: він не підтримує WebAssembly. Відкрийте сторінку в сучасному браузері.');
        await page.close();
    });
}, {languages: 'uk-UA,en'});
