// Debian's headless Chromium, driven by puppeteer-core: never a browser of puppeteer's own.
import puppeteer from 'puppeteer-core';
import {after, before} from 'node:test';
import {getuid} from 'node:process';

import {siteDir} from './page_driver.mjs';
import {serve} from './server.mjs';

export const chromium = process.env.DYNCHAR_CHROMIUM ?? '/usr/bin/chromium-headless-shell';

export function launch(extraArgs = []) {
    // Chromium's sandbox cannot start as root; as any other user it stays on.
    const args = getuid && getuid() === 0 ? ['--no-sandbox'] : [];
    return puppeteer.launch({executablePath: chromium, headless: 'shell', args: [...args, ...extraArgs]});
}

// For a test file: the site served on 127.0.0.1 and a browser, from its first test to its last.
// The returned object's server and browser are set once the tests run.
export function siteInBrowser(extraArgs = []) {
    const session = {server: null, browser: null};
    before(async () => {
        session.server = await serve(siteDir);
        session.browser = await launch(extraArgs);
    });
    after(async () => {
        await session.browser?.close();
        await session.server?.close();
    });
    return session;
}
