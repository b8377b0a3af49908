// Debian's headless Chromium, driven by puppeteer-core: never a browser of puppeteer's own.
import puppeteer from 'puppeteer-core';
import {getuid} from 'node:process';

export const chromium = process.env.DYNCHAR_CHROMIUM ?? '/usr/bin/chromium-headless-shell';

export function launch(extraArgs = []) {
    // Chromium's sandbox cannot start as root; as any other user it stays on.
    const args = getuid && getuid() === 0 ? ['--no-sandbox'] : [];
    return puppeteer.launch({executablePath: chromium, headless: 'shell', args: [...args, ...extraArgs]});
}
