// The page's own texts follow the browser's languages: Ukrainian for a Ukrainian browser.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {inEachBrowser} from './support/browser.mjs';
import {PageDriver, siteDir} from './support/page_driver.mjs';
import {serve} from './support/server.mjs';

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

    test('served as ISO-8859-1, as an old server declares, the site and dynchar.html keep their Ukrainian', async () => {
        const server = await serve(siteDir, {charset: 'iso-8859-1'});
        try {
            for (const name of ['index.html', 'dynchar.html']) {
                const driver = await PageDriver.open(session.browser, server.url + name);
                const texts = () => driver.page.evaluate(() => ({
                    link: document.getElementById('licences').textContent,
                    hint: document.getElementById('turn-hint').textContent,
                    up: document.querySelector('#keys button[data-key="ArrowUp"]').textContent,
                    message: document.getElementById('message').hidden ? null : document.getElementById('message-text').textContent,
                    button: document.getElementById('restart').hidden ? null : document.getElementById('restart').textContent,
                }));
                const hint = 'Поверніть телефон горизонтально або двічі торкніться зображення, щоб збільшити його.';
                assert.deepEqual(await texts(), {link: 'Ліцензії', hint, up: '↑', message: null, button: null}, name);
                await driver.sendKey('esc');
                await driver.page.waitForFunction(() => !document.getElementById('message').hidden);
                assert.deepEqual(await texts(), {link: 'Ліцензії', hint, up: '↑', message: 'Програму завершено.', button: 'Почати знову'},
                                 name);
                // The notices, fetched or carried, with their own letters.
                await driver.page.click('#licences');
                await driver.page.waitForFunction(() => document.getElementById('licences-dialog').open, {timeout: 5000});
                assert.match(await driver.page.$eval('#licences-text', element => element.textContent), /Copyright © /, name);
                await driver.page.close();
            }
        } finally {
            await server.close();
        }
    });
}, {languages: 'uk-UA,en'});
