// Drives the page as a user does (keys, taps, screenshots) and compares what it shows with the
// pictures the headless back-end composes for the same keys.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import pngjs from 'pngjs';

const {PNG} = pngjs;
const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const siteDir = resolve(process.env.DYNCHAR_SITE ?? join(root, 'build-web/site'));
const headlessPictures = resolve(process.env.DYNCHAR_HEADLESS_PICTURES ?? join(root, 'build/tests/dynchar_headless_pictures'));
const failureDir = resolve(process.env.DYNCHAR_FAILURE_DIR ?? join(root, 'build-web/test-failures'));

// The DOM key of each key name the headless back-end knows (headless_pictures.cpp).
const domKeys = {enter: 'Enter', esc: 'Escape', backspace: 'Backspace', tab: 'Tab', up: 'ArrowUp', down: 'ArrowDown'};

// A script is a list of key names and texts, as headless_pictures takes them.
export function expectedPictures(script) {
    const folder = mkdtempSync(join(tmpdir(), 'dynchar-expected-'));
    try {
        execFileSync(headlessPictures, [folder, ...script], {stdio: ['ignore', 'ignore', 'inherit']});
        const read = name => {
            try {
                return decode(readFileSync(join(folder, name)));
            } catch {
                return null;
            }
        };
        const pictures = [];
        for (let n = 1; ; ++n) {
            const picture = read(`wait-${n}.png`);
            if (!picture) break;
            pictures[n] = picture;
            const blink = read(`wait-${n}-blink.png`);
            if (blink) picture.blink = blink;
        }
        return pictures;
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
}

export function decode(png) {
    const image = PNG.sync.read(png);
    return {width: image.width, height: image.height, rgba: image.data};
}

// Where two pictures differ: null when they are equal.
export function difference(actual, expected) {
    if (actual.width !== expected.width || actual.height !== expected.height) {
        return `size ${actual.width} x ${actual.height}, expected ${expected.width} x ${expected.height}`;
    }
    let count = 0, first = null;
    for (let i = 0; i < actual.rgba.length; i += 4) {
        if (actual.rgba[i] !== expected.rgba[i] || actual.rgba[i + 1] !== expected.rgba[i + 1] ||
            actual.rgba[i + 2] !== expected.rgba[i + 2]) {
            if (!first) first = i / 4;
            ++count;
        }
    }
    if (!count) return null;
    const x = first % actual.width, y = Math.floor(first / actual.width);
    const rgb = (p, i) => `#${[0, 1, 2].map(k => p.rgba[i * 4 + k].toString(16).padStart(2, '0')).join('')}`;
    return `${count} pixels differ, the first at (${x}, ${y}): ${rgb(actual, first)}, expected ${rgb(expected, first)}`;
}

// Keeps a picture that a test did not expect, for a look at it; returns where.
export function keepFailure(name, picture) {
    mkdirSync(failureDir, {recursive: true});
    const image = new PNG({width: picture.width, height: picture.height});
    picture.rgba.copy(image.data);
    const path = join(failureDir, `${name}.png`);
    writeFileSync(path, PNG.sync.write(image));
    return path;
}

// Fails, keeping the page's picture, unless the page shows the expected picture (for a text
// screen, which blinks, either of its phases).
export async function assertShows(driver, expected, name) {
    const actual = await driver.picture();
    const problem = expected.blink && !difference(actual, expected.blink) ? null : difference(actual, expected);
    if (problem) assert.fail(`${name}: ${problem} (the page's picture is in ${keepFailure(name, actual)})`);
}

// A browser context whose downloads land in a fresh folder, removed by close().
export class Downloads {
    static async open(browser) {
        const folder = mkdtempSync(join(tmpdir(), 'dynchar-downloads-'));
        const context = await browser.createBrowserContext({downloadBehavior: {policy: 'allow', downloadPath: folder}});
        return Object.assign(new Downloads(), {folder, context});
    }

    // The pictures (sorted), once there are `count` of them, all finished, or the deadline has
    // passed. A download in progress is a .crdownload (Chromium), or a .part beside an empty
    // file of the final name (Firefox).
    async waitFor(count, timeoutMs = 5000) {
        const deadline = Date.now() + timeoutMs;
        for (;;) {
            const names = readdirSync(this.folder);
            const files = names.filter(name => name.endsWith('.png')).sort();
            const finished = !names.some(name => /\.(part|crdownload)$/.test(name)) &&
                             files.every(name => statSync(join(this.folder, name)).size > 0);
            if ((files.length >= count && finished) || Date.now() > deadline) return files;
            await new Promise(resolve => setTimeout(resolve, 50));
        }
    }

    picture(name) {
        return decode(readFileSync(join(this.folder, name)));
    }

    async close() {
        await this.context.close();
        rmSync(this.folder, {recursive: true, force: true});
    }
}

// One 32-bit value a pixel, over the same memory where it is aligned (as Buffer.alloc's is),
// else over a copy, to be read only.
function pixelsOf(rgba) {
    let aligned = rgba;
    if (rgba.byteOffset % 4 !== 0) {
        aligned = Buffer.alloc(rgba.length);
        rgba.copy(aligned);
    }
    return new Uint32Array(aligned.buffer, aligned.byteOffset, aligned.length / 4);
}

// Plays the keys and compares the picture at every wait with the headless back-end's picture of
// the same wait; `expected` holds the pictures of the whole run, from the page's start.
export async function playAndCompare(driver, expected, keys, name) {
    await driver.play(keys, async n => {
        assert.ok(expected[n], `${name}: the headless run has no picture for wait ${n}`);
        await assertShows(driver, expected[n], `${name}-wait-${n}`);
    });
}

export class PageDriver {
    constructor(page) {
        this.page = page;
    }

    // Whether the page is in Firefox (WebDriver BiDi) rather than Chromium (CDP).
    get inFirefox() {
        return this.page.browser().protocol !== 'cdp';
    }

    // Touch emulation (`touch`) is Chromium's only: Firefox's BiDi has no mobile emulation.
    static async open(browser, url, {viewport = {width: 1280, height: 1024}, touch = false} = {}) {
        const page = await browser.newPage();
        await page.setViewport(touch ? {...viewport, hasTouch: true, isMobile: true} : viewport);
        const driver = new PageDriver(page);
        driver.errors = [];
        driver.requests = [];
        page.on('pageerror', error => driver.errors.push(error.message));
        page.on('request', request => driver.requests.push(request.url()));
        await page.goto(url);
        await driver.waitForWait(1);
        return driver;
    }

    // How often the program has begun to wait for a key, since the page was loaded.
    waits() {
        return this.page.$eval('#screen', canvas => Number(canvas.dataset.inputWaits ?? 0));
    }

    async waitForWait(n, timeout = 10000) {
        await this.page.waitForFunction(count => Number(document.getElementById('screen').dataset.inputWaits ?? 0) >= count,
                                        {timeout, polling: 'raf'}, n);
    }

    // One key: a name of the script (enter, esc ...) or one character, sent as the keyboard sends
    // it: in Chromium by CDP key events, since puppeteer's own typing there knows only the US
    // layout; Firefox's BiDi key actions take any character (a space as ' ').
    async sendKey(key) {
        if (domKeys[key] || this.inFirefox) {
            await this.page.keyboard.press(domKeys[key] ?? key);
            return;
        }
        const client = await this.client();
        await client.send('Input.dispatchKeyEvent', {type: 'keyDown', key, text: key, unmodifiedText: key});
        await client.send('Input.dispatchKeyEvent', {type: 'keyUp', key});
    }

    // PrintScreen pressed and released. WebDriver knows no such key: in Firefox the events are
    // dispatched by the page's script (untrusted, which the page does not ask about).
    async pressPrintScreen() {
        if (!this.inFirefox) {
            await this.page.keyboard.press('PrintScreen');
            return;
        }
        await this.page.evaluate(() => {
            for (const type of ['keydown', 'keyup']) {
                document.activeElement.dispatchEvent(new KeyboardEvent(type, {key: 'PrintScreen', code: 'PrintScreen', bubbles: true, cancelable: true}));
            }
        });
    }

    // Chromium's CDP session of the page.
    async client() {
        if (!this.cdp) this.cdp = await this.page.createCDPSession();
        return this.cdp;
    }

    // A tap on the on-screen key for a name of the script or a character.
    async tap(key) {
        const button = await this.page.$(`#keys button[data-key="${domKeys[key] ?? key}"]`);
        if (!button) throw new Error(`no on-screen key for ${key}`);
        const box = await button.boundingBox();
        await this.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    }

    // Sends the script's keys one at a time (by `send`: typed unless told), each once the
    // program waits for it; `after(n)` is called at each wait (n counts from the wait before the
    // first key).
    async play(script, after = async () => {}, send = key => this.sendKey(key)) {
        let n = await this.waits();
        await after(n);
        for (const item of script) {
            for (const key of domKeys[item] ? [item] : [...item]) {
                await send(key);
                await this.waitForWait(++n);
                await after(n);
            }
        }
        return n;
    }

    // What the canvas shows, one value a picture pixel: the screenshot of the scaled canvas,
    // read back at the canvas's own size after checking that every picture pixel is a square
    // of one colour. Where the page fills the room by a smooth scaling (a canvas drawn at a whole
    // factor, data-drawn-scale, and scaled down by the browser), the canvas's own pixels instead.
    async picture() {
        const box = await this.page.$eval('#screen', canvas => {
            const r = canvas.getBoundingClientRect();
            const drawnScale = Number(canvas.dataset.drawnScale ?? 1);
            return {x: r.x, y: r.y, width: r.width, height: r.height, drawnScale,
                    pixelsWide: canvas.width / drawnScale, pixelsHigh: canvas.height / drawnScale};
        });
        let shot, factor;
        if (box.drawnScale > 1) {
            const url = await this.page.$eval('#screen', canvas => canvas.toDataURL('image/png'));
            shot = decode(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
            factor = box.drawnScale;
        } else {
            const clip = {x: box.x, y: box.y, width: box.width, height: box.height};
            shot = decode(await this.page.screenshot(this.inFirefox ? {clip} : {clip, optimizeForSpeed: true}));
            factor = shot.width / box.pixelsWide;
        }
        if (!Number.isInteger(factor) || shot.height !== box.pixelsHigh * factor) {
            throw new Error(`the canvas is shown at ${shot.width} x ${shot.height}, not a whole multiple of ${box.pixelsWide} x ${box.pixelsHigh}`);
        }
        const picture = {width: box.pixelsWide, height: box.pixelsHigh, rgba: Buffer.alloc(box.pixelsWide * box.pixelsHigh * 4)};
        const shown = pixelsOf(shot.rgba), kept = pixelsOf(picture.rgba);
        for (let y = 0; y < picture.height; ++y) {
            for (let x = 0; x < picture.width; ++x) {
                const at = y * factor * shot.width + x * factor;
                for (let dy = 0; dy < factor; ++dy) {
                    for (let dx = 0; dx < factor; ++dx) {
                        if (shown[at + dy * shot.width + dx] !== shown[at]) {
                            throw new Error(`picture pixel (${x}, ${y}) is not one colour on the page`);
                        }
                    }
                }
                kept[y * picture.width + x] = shown[at];
            }
        }
        return picture;
    }
}
