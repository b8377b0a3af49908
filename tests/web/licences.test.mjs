// The "Licences" link of the page: beside the picture, in the browser's language, it opens the
// notices of what the page carries (THIRD-PARTY-NOTICES.txt of the site, the copy dynchar.html
// carries) in a dialog over the program, which meanwhile gets no keys; Esc closes it, and the
// keys go to the program again. The tablet's test stays in Chromium, which alone emulates touch.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {describe, test} from 'node:test';

import {inEachBrowser, siteInBrowser} from './support/browser.mjs';
import {PageDriver, siteDir} from './support/page_driver.mjs';

const notices = readFileSync(join(siteDir, 'THIRD-PARTY-NOTICES.txt'), 'utf8');

function overlaps(a, b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

for (const {language, languages, link, close} of [
    {language: 'English', languages: undefined, link: 'Licences', close: 'Close'},
    {language: 'Ukrainian', languages: 'uk-UA,en', link: 'Ліцензії', close: 'Закрити'},
]) {
    inEachBrowser(`the page's licences in ${language}`, {timeout: 60000}, session => {
        test(`"${link}" shows the notices over the program without leaving it`, async () => {
            const driver = await PageDriver.open(session.browser, session.server.url);
            const page = driver.page;
            const anchor = await page.$('#licences');
            assert.equal(await anchor.evaluate(a => a.textContent), link);
            assert.ok(!overlaps(await anchor.boundingBox(), await (await page.$('#screen')).boundingBox()),
                      'the link covers no part of the picture');

            await anchor.click();
            await page.waitForFunction(() => document.getElementById('licences-dialog').open &&
                                             document.getElementById('licences-text').textContent.length > 0);
            const shown = await page.$eval('#licences-text', pre => pre.textContent);
            assert.equal(shown, notices);
            for (const part of ['Dmitry Bolkhovityanov', 'musl', 'Apache License', 'dlmalloc']) {
                assert.ok(shown.includes(part), part);
            }
            assert.ok(!shown.includes('mingw-w64'), 'the Windows program\'s parts are not the page\'s');
            assert.equal(await page.$eval('#licences-close', button => button.textContent), close);
            assert.equal(page.url(), session.server.url, 'the page stays');

            // Keys typed meanwhile reach the dialog, not the program, which still waits at the menu.
            const waits = await driver.waits();
            await page.keyboard.press('ArrowDown');
            await page.keyboard.press('Escape');
            await page.waitForFunction(() => !document.getElementById('licences-dialog').open &&
                                             document.activeElement.id === 'screen');
            assert.equal(await driver.waits(), waits);
            assert.equal(await page.$eval('#message', message => message.hidden), true, 'Esc did not end the program');

            // Then the keys are the program's again: Down moves the menu's markers.
            await driver.sendKey('down');
            await driver.waitForWait(waits + 1);
            assert.deepEqual(driver.errors, []);
            await page.close();
        });
    }, languages ? {languages} : {});
}

describe('the page\'s licences on a tablet (chromium)', {timeout: 60000}, () => {
    const session = siteInBrowser('chromium');

    test('the link covers neither the picture nor the on-screen keys', async () => {
        for (const viewport of [{width: 768, height: 1024}, {width: 1024, height: 768}]) {
            const driver = await PageDriver.open(session.browser, session.server.url, {viewport, touch: true});
            const box = await (await driver.page.$('#licences')).boundingBox();
            assert.ok(box, 'the link is shown');
            const others = await driver.page.$$('#screen, #keys button');
            assert.ok(others.length > 1, 'the on-screen keys are shown');
            for (const element of others) {
                assert.ok(!overlaps(box, await element.boundingBox()), `${viewport.width} x ${viewport.height}`);
            }
            await driver.page.close();
        }
    });
});

inEachBrowser('the page\'s licences in one file', {timeout: 60000}, session => {
    test('shows the notices it carries, from file://, fetching nothing', async () => {
        const fileUrl = pathToFileURL(join(siteDir, 'dynchar.html')).href;
        const driver = await PageDriver.open(session.browser, fileUrl);
        await driver.page.click('#licences');
        await driver.page.waitForFunction(() => document.getElementById('licences-dialog').open);
        assert.equal(await driver.page.$eval('#licences-text', pre => pre.textContent), notices);
        assert.deepEqual(driver.requests.filter(url => url !== fileUrl && !url.startsWith('data:')), []);
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });
});
