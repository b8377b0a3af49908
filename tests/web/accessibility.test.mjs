// The page for a student who uses a screen reader or needs zoom: axe-core finds no violation of
// WCAG 2.1 A and AA nor of its best practices on the site and on dynchar.html, at a desktop size,
// on a tablet and on a phone, at the menu, in a study and on the ended page; and Chromium's accessibility
// tree holds the lesson: the menu with its selected item, the introduction, the prompt and what
// was typed, the curve's kind, and a live region that says what is new, in Ukrainian.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {readFileSync} from 'node:fs';
import {test} from 'node:test';

import {inEachBrowser} from './support/browser.mjs';
import {Downloads, PageDriver} from './support/page_driver.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
// With the rule that the keys' names hold their labels (WCAG 2.5.3), which axe counts as experimental.
const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'];
const rules = {'label-content-name-mismatch': {enabled: true}};

// Program, past the introduction, one request, Q investigated, the six values on one line: a curve.
const toCurve = ['enter', 'x', '1', 'enter', 'q', '1 0 1 0 1 0', 'enter'];

// axe-core's violations on the page as it stands, one line each.
async function violations(driver) {
    await driver.page.evaluate(source => { if (!window.axe) (0, eval)(source); }, axeSource);
    return driver.page.evaluate((values, rules) => window.axe.run(document, {runOnly: {type: 'tag', values}, rules})
        .then(result => result.violations.map(v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`)), tags, rules);
}

inEachBrowser('the page for every student', {timeout: 120000}, session => {
    const sizes = [['a desktop', {width: 1366, height: 768}, false],
                   ['a tablet', {width: 768, height: 1024, deviceScaleFactor: 2}, true],
                   ['a phone held upright', {width: 390, height: 844, deviceScaleFactor: 3}, true]];
    for (const file of ['', 'dynchar.html']) {
        for (const [size, viewport, touch] of sizes) {
            test(`axe finds nothing on ${file || 'the site'} on ${size}: the menu, a study, the ended page`, async () => {
                // Firefox has no touch emulation: the tablet's and the phone's sizes alone.
                const driver = await PageDriver.open(session.browser, session.server.url + file,
                                                     {viewport, touch: touch && !inFirefox(session)});
                assert.deepEqual(await violations(driver), [], 'at the menu');
                await driver.play(toCurve);
                assert.deepEqual(await violations(driver), [], 'with a curve');
                await driver.sendKey('esc');
                await driver.page.waitForFunction(() => document.getElementById('words-lines').textContent.includes('Program'));
                await driver.sendKey('esc');
                await driver.page.waitForFunction(() => !document.getElementById('message').hidden);
                assert.deepEqual(await violations(driver), [], 'on the ended page');
                assert.deepEqual(driver.errors, []);
                await driver.page.close();
            });
        }
    }

    test('the text copy names each line\'s language and the picture what it shows', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const copy = () => driver.page.evaluate(() => ({
            canvas: [document.getElementById('screen').getAttribute('role'), document.getElementById('screen').getAttribute('aria-label')],
            options: [...document.querySelectorAll('#words-lines [role=option]')].map(o => [o.textContent, o.lang, o.getAttribute('aria-selected')]),
            news: [...document.querySelectorAll('#words-news p')].map(p => [p.textContent, p.closest('[lang]').lang]),
            region: [document.getElementById('words-news').getAttribute('aria-live'), document.getElementById('words-lines').lang],
        }));
        const menu = await copy();
        assert.deepEqual(menu.canvas, ['img', 'The main menu: Program selected']);
        assert.deepEqual(menu.options, [['Program', 'en', 'true'], ['Titulka', 'en', 'false'], ['Exit', 'en', 'false']]);
        assert.deepEqual(menu.region, ['polite', 'uk']);
        await driver.play(['enter', 'x', '1']);
        const typed = await copy();
        // The news is what was typed: one character, in the Ukrainian region.
        assert.deepEqual(typed.news, [['1', 'uk']]);
        assert.equal(typed.canvas[1], 'The study: the number of requests');
        await driver.play(['backspace']);
        assert.deepEqual((await copy()).news, [['erased 1', 'en']]);
        await driver.play(['1']);
        await driver.play(['enter', 'q', '2 0 1 0 1 0', 'enter']);
        const plot = await copy();
        assert.equal(plot.canvas[1], 'A plot: first-order aperiodic element, T1=2 T2=0 K=1 Xn=0 Xk=1 Q=0');
        assert.ok(plot.news.some(([text, lang]) => text === 'Проста аперіодична ланка першого порядку' && lang === 'uk'),
                  JSON.stringify(plot.news));
        // The ended page's line is told, in the page's language; the program's words are gone.
        await driver.play(['esc']);
        await driver.sendKey('esc');
        await driver.page.waitForFunction(() => !document.getElementById('message').hidden);
        const ended = await copy();
        assert.deepEqual(ended.news, [['The program has ended.', 'en']]);
        assert.equal(await driver.page.$eval('#words-lines', lines => lines.textContent), '');
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });

    test('the notice of a saved picture is told', async () => {
        const downloads = await Downloads.open(session.browser);
        try {
            const driver = await PageDriver.open(downloads.context, session.server.url);
            await driver.page.keyboard.down('Control');
            await driver.page.keyboard.press('F5');
            await driver.page.keyboard.up('Control');
            const [file] = await downloads.waitFor(1);
            const told = await driver.page.$eval('#words-news', news => [news.textContent, news.firstElementChild.lang]);
            assert.deepEqual(told, [`Picture saved to the downloads: ${file}`, 'en']);
        } finally {
            await downloads.close();
        }
    });
});

function inFirefox(session) {
    return session.engine === 'firefox';
}

inEachBrowser('the page in Ukrainian for a screen reader', {timeout: 60000}, session => {
    test('the document, the heading and the picture\'s name are Ukrainian', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const page = await driver.page.evaluate(() => ({
            lang: document.documentElement.lang,
            heading: document.querySelector('h1').textContent,
            canvas: document.getElementById('screen').getAttribute('aria-label'),
            keys: document.getElementById('keys').getAttribute('aria-label'),
        }));
        assert.deepEqual(page, {lang: 'uk', heading: 'dynchar: перехідна характеристика лінійної ланки',
                                canvas: 'Головне меню: вибрано Program', keys: 'Екранні клавіші'});
        await driver.page.close();
    });
}, {languages: 'uk-UA,uk'});

// Chromium's accessibility tree, as a screen reader meets it.
inEachBrowser('the lesson in the accessibility tree', {timeout: 60000}, session => {
    if (session.engine !== 'chromium') return;
    // Every node of the whole tree (puppeteer's "interesting" nodes leave out a listbox's options), depth first.
    const nodes = tree => [tree, ...(tree.children ?? []).flatMap(nodes)];
    const snapshot = driver => driver.page.accessibility.snapshot({interestingOnly: false});
    const names = async driver => nodes(await snapshot(driver)).map(n => n.name ?? '');
    const has = async (driver, text) => (await names(driver)).some(name => name.includes(text));

    test('the menu with its selected item, the introduction, the prompt and the answer, the curve\'s kind', async () => {
        const driver = await PageDriver.open(session.browser, session.server.url);
        const options = () => snapshot(driver).then(tree => nodes(tree).filter(n => n.role === 'option')
            .map(n => [n.name, Boolean(n.selected)]));
        assert.deepEqual(await options(), [['Program', true], ['Titulka', false], ['Exit', false]]);
        await driver.play(['down']);
        assert.deepEqual(await options(), [['Program', false], ['Titulka', true], ['Exit', false]]);
        await driver.play(['up', 'enter']);
        assert.ok(await has(driver, 'Динамічна характеристика перетворювачів інформаціі'), (await names(driver)).join(' | '));
        await driver.play(['x', '1']);
        assert.ok(await has(driver, 'Кількість запитів N=1'), (await names(driver)).join(' | '));
        await driver.play(['enter', 'q', '1 0 1 0 1 0', 'enter']);
        const tree = await snapshot(driver);
        const shown = nodes(tree).map(n => n.name ?? '');
        assert.ok(shown.includes('Проста аперіодична ланка першого порядку'), shown.join(' | '));
        assert.ok(shown.includes('A plot: first-order aperiodic element, T1=1 T2=0 K=1 Xn=0 Xk=1 Q=0'), 'the picture\'s name');
        // The live region says the curve's kind, in Ukrainian, marked so.
        const live = nodes(tree).filter(n => n.live === 'polite');
        assert.equal(live.length, 1);
        assert.ok(nodes(live[0]).some(n => n.name === 'Проста аперіодична ланка першого порядку'), JSON.stringify(live[0]));
        assert.equal(await driver.page.$$eval('#words-news p', ps => ps.find(p => p.textContent.startsWith('Проста'))?.closest('[lang]').lang),
                     'uk');
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });
});
