// The page's own texts follow the browser's languages: Ukrainian for a Ukrainian browser.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {launch} from './support/browser.mjs';
import {PageDriver, siteDir} from './support/page_driver.mjs';
import {serve} from './support/server.mjs';

let server, browser;

before(async () => {
    server = await serve(siteDir);
    browser = await launch(['--accept-lang=uk-UA,en']);
});

after(async () => {
    await browser?.close();
    await server?.close();
});

test('a Ukrainian browser gets the page\'s texts in Ukrainian', {timeout: 60000}, async () => {
    const driver = await PageDriver.open(browser, server.url);
    const texts = () => driver.page.evaluate(() => ({
        lang: document.documentElement.lang,
        toggle: document.getElementById('keys-toggle').textContent,
        up: document.querySelector('#keys button[data-key="ArrowUp"]').getAttribute('aria-label'),
        message: document.getElementById('message').hidden ? null : document.getElementById('message-text').textContent,
        button: document.getElementById('restart').hidden ? null : document.getElementById('restart').textContent,
        title: document.title,
    }));
    assert.deepEqual(await texts(), {lang: 'uk', toggle: 'Клавіші', up: 'Вгору', message: null, button: null, title: 'dynchar'});
    await driver.sendKey('esc');
    await driver.page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.deepEqual(await texts(), {lang: 'uk', toggle: 'Клавіші', up: 'Вгору', message: 'Програму завершено.',
                                     button: 'Почати знову', title: 'dynchar (ended)'});
    await driver.page.close();

    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(server.url);
    assert.equal(await page.$eval('#message-text', element => element.textContent),
                 'Цей браузер не може запустити dynchar: він не підтримує WebAssembly. Відкрийте сторінку в сучасному браузері.');
    await page.close();
});
