// Debian's browsers, driven by puppeteer-core: headless Chromium (chromium-headless-shell) over
// CDP and Firefox ESR over WebDriver BiDi; never a browser of puppeteer's own.
import puppeteer from 'puppeteer-core';
import {after, before, describe} from 'node:test';
import process, {getuid} from 'node:process';

import {siteDir} from './page_driver.mjs';
import {serve} from './server.mjs';

export const chromium = process.env.DYNCHAR_CHROMIUM ?? '/usr/bin/chromium-headless-shell';
export const firefox = process.env.DYNCHAR_FIREFOX ?? '/usr/bin/firefox-esr';

// The engines the page's tests run in: both unless DYNCHAR_BROWSERS names some ("chromium",
// "firefox", "chromium,firefox").
export const engines = (process.env.DYNCHAR_BROWSERS ?? 'chromium,firefox').split(',').map(name => name.trim()).filter(Boolean);
for (const engine of engines) {
    if (engine !== 'chromium' && engine !== 'firefox') throw new Error(`DYNCHAR_BROWSERS: no browser "${engine}"`);
}

// Starts an engine's browser; `languages` (as "uk-UA,en") sets what the browser tells pages it
// prefers.
export function launch(engine = 'chromium', {languages} = {}) {
    if (engine === 'firefox') {
        return puppeteer.launch({
            browser: 'firefox', executablePath: firefox, headless: true,
            extraPrefsFirefox: languages ? {'intl.accept_languages': languages} : {},
        });
    }
    // Chromium's sandbox cannot start as root; as any other user it stays on. Its languages come
    // from --accept-lang: chromium-headless-shell keeps navigator.languages at ["en-US"] under
    // --lang=uk (and under LANG or LANGUAGE alike).
    const args = getuid && getuid() === 0 ? ['--no-sandbox'] : [];
    if (languages) args.push(`--accept-lang=${languages}`);
    return puppeteer.launch({executablePath: chromium, headless: 'shell', args});
}

// The variable that holds the endpoint of an engine's browser shared by the test files
// (with_browsers.mjs), and a connection to it.
export function endpointVariable(engine) {
    return `DYNCHAR_${engine.toUpperCase()}_ENDPOINT`;
}

export function connect(engine, endpoint) {
    return puppeteer.connect({browserWSEndpoint: endpoint, protocol: engine === 'firefox' ? 'webDriverBiDi' : 'cdp'});
}

// For a test file or a suite: the site served on 127.0.0.1 and a browser, from its first test to
// its last: the shared one where with_browsers.mjs runs the file and no options ask for a browser
// of its own, else one launched for it. The returned object's server and browser are set once
// the tests run.
export function siteInBrowser(engine = 'chromium', options = {}) {
    const session = {engine, server: null, browser: null};
    const shared = Object.keys(options).length === 0 ? process.env[endpointVariable(engine)] : undefined;
    before(async () => {
        session.server = await serve(siteDir);
        session.browser = shared ? await connect(engine, shared) : await launch(engine, options);
    });
    after(async () => {
        if (shared) await session.browser?.disconnect();
        else await session.browser?.close();
        await session.server?.close();
    });
    return session;
}

// One suite an engine, each with its own browser (launched once for the suite's tests):
// `body(session)` declares the tests, and may ask session.engine where an engine differs.
export function inEachBrowser(name, suiteOptions, body, browserOptions = {}) {
    for (const engine of engines) {
        describe(`${name} (${engine})`, suiteOptions, () => body(siteInBrowser(engine, browserOptions)));
    }
}
