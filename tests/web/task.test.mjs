// The lab task in the page: the variants' table of the web build is the native one for both keys;
// "#task=17" shows the pictures of the headless back-end's run with --task=17, key for key; and
// "?task&task-key=...&record" asks for the variant, checks the models and keeps one line an
// attempt for the download, with the key's digest and never the key.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';
import {describe, test} from 'node:test';

import {siteInBrowser} from './support/browser.mjs';
import {PageDriver, expectedPictures, playAndCompare} from './support/page_driver.mjs';

const run = promisify(execFile);
const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const nativeTool = resolve(process.env.DYNCHAR_NATIVE_TASK_TABLE ?? join(root, 'build/tests/task_table'));
const webTool = resolve(process.env.DYNCHAR_WEB_TASK_TABLE ?? join(root, 'build-web/tests/task_table.js'));
const keys = ['dynchar', 'kpi-2027'];

const session = siteInBrowser();

// The variant's line of the table (variant, kind, T1, T2, K, Xn, Xk, Q).
async function answer(key, variant) {
    const {stdout} = await run(nativeTool, [key]);
    return stdout.split('\n')[variant].split(',');
}

describe('the lab task in the page', {timeout: 120000}, () => {
    test('the table of variants 1 to 999 is the native build\'s for both keys', async () => {
        const [native, web] = await Promise.all([run(nativeTool, keys), run(process.execPath, [webTool, ...keys])]);
        assert.equal(native.stdout.split('\n').length, 2 * 1000 + 1);
        assert.ok(web.stdout === native.stdout, 'the web build\'s table differs from the native one');
    });

    test('#task=17: the pictures of the headless run, key for key', async () => {
        const script = ['1,3 0 1', 'enter', 'enter', '0,5', 'enter', '0', 'enter', '2', 'enter', 'esc'];
        const expected = expectedPictures(['--task=17', ...script]);
        const driver = await PageDriver.open(session.browser, session.server.url + '#task=17');
        assert.equal(await driver.page.title(), 'dynchar (task)');
        await playAndCompare(driver, expected, script, 'task-17');
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });

    test('?task&task-key=...&record: the variant asked for, the attempts kept for the download', async () => {
        const [, , T1, T2, K] = await answer('kpi-2027', 42);
        const driver = await PageDriver.open(session.browser, session.server.url + '?task&task-key=kpi-2027&record');
        assert.equal(await driver.page.title(), 'dynchar (record, task)');
        await driver.play(['42', 'enter', '3 0 0,25', 'enter', 'enter', `${T1} ${T2} ${K}`.replaceAll('.', ','), 'enter',
                           'esc']);
        const record = await driver.page.evaluate(() => ({
            shown: !document.getElementById('record').hidden,
            lines: [...window.dynchar.recordLines],
        }));
        assert.equal(record.shown, true);
        assert.equal(record.lines.length, 3);
        assert.match(record.lines[0], /^date_time,task,mode,key_digest,variant,attempt,T1,T2,K,/);
        assert.match(record.lines[1], /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,task,default,[0-9a-f]{8},42,1,3,0,0\.25,[0-9.]+,5,no$/);
        assert.equal(record.lines[2].split(',').slice(1).join(','),
                     `task,default,${record.lines[1].split(',')[3]},42,2,${T1},${T2},${K},0.00,5,yes`);
        assert.ok(!record.lines.join('\n').includes('kpi-2027'), 'the record gives the key away');
        assert.deepEqual(driver.errors, []);
        await driver.page.close();
    });
});
