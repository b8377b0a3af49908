// Takes the README's pictures of the page: node tests/web/shoot_page.mjs (after the web build).
// Each shows a study run's first curve (the README's second-order example, T1 = 3, T2 = 1): on a
// desktop, and on a tablet (touch emulation, the on-screen keys) in both orientations.
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {launch} from './support/browser.mjs';
import {PageDriver, siteDir} from './support/page_driver.mjs';
import {serve} from './support/server.mjs';

const docs = resolve(dirname(fileURLToPath(import.meta.url)), '../../docs');
const toCurve = ['enter', 'x', '1', 'enter', 'o', '1', 'enter', '1', 'enter', '0', 'enter', '1', 'enter', '0', 'enter', '3', 'enter'];

const shots = [
    {file: 'web_page.png', viewport: {width: 960, height: 600}},
    {file: 'web_tablet_portrait.png', viewport: {width: 768, height: 1024}, touch: true},
    {file: 'web_tablet_landscape.png', viewport: {width: 1024, height: 768}, touch: true},
];

const server = await serve(siteDir);
const browser = await launch();
try {
    for (const shot of shots) {
        const driver = await PageDriver.open(browser, server.url, shot);
        await driver.play(toCurve);
        await driver.page.screenshot({path: join(docs, shot.file)});
        await driver.page.close();
        console.log(`docs/${shot.file}`);
    }
} finally {
    await browser.close();
    await server.close();
}
