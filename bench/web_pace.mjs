// The pace of the curve in the web page, in headless Chromium and in Firefox: how long a curve of
// 505 pauses of delay(2) takes (1.010 s when paced exactly) and how many pictures the page shows
// meanwhile, for several curves in a row, in each browser. Prints figures only.
//
//   node bench/web_pace.mjs [chromium|firefox ...] [CURVES]
//     (after the web and the ci build, and npm ci in tests/web; both browsers unless named)
import {siteDir, PageDriver} from '../tests/web/support/page_driver.mjs';
import {launch} from '../tests/web/support/browser.mjs';
import {serve} from '../tests/web/support/server.mjs';

const args = process.argv.slice(2);
const browsers = args.filter(arg => !/^\d+$/.test(arg));
const curves = Number(args.find(arg => /^\d+$/.test(arg)) ?? 5);
for (const name of browsers) {
    if (name !== 'chromium' && name !== 'firefox') throw new Error(`no browser "${name}": chromium or firefox`);
}
const paced_s = 1.010;
// A first-order curve (T1 = 1) that stays inside the plot area from its first column, so that
// every frame has a new picture to show.
const toLegend = ['enter', 'x', '1', 'enter', 'o', '0', 'enter', '1', 'enter', '0.5', 'enter', '1.5', 'enter', '-5', 'enter'];

const server = await serve(siteDir);
try {
    for (const engine of browsers.length ? browsers : ['chromium', 'firefox']) {
        console.log(engine);
        const browser = await launch(engine);
        try {
            await paceIn(browser);
        } finally {
            await browser.close();
        }
    }
} finally {
    await server.close();
}

async function paceIn(browser) {
    const driver = await PageDriver.open(browser, server.url);
    await driver.play(toLegend);
    await driver.page.$eval('#screen', canvas => {
        // A picture reaches the canvas as one or more areas, all in the same turn of the
        // page's work: one picture a turn.
        window.pictures = 0;
        let counted = false;
        const putImageData = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
            if (!counted) {
                ++window.pictures;
                counted = true;
                queueMicrotask(() => { counted = false; });
            }
            return putImageData.apply(this, args);
        };
        canvas.addEventListener('keydown', () => { window.asked = performance.now(); window.pictures = 0; });
        new MutationObserver(() => { window.drawn = performance.now(); })
            .observe(canvas, {attributes: true, attributeFilter: ['data-input-waits']});
    });
    const figures = [];
    // T1 typed last draws the first curve; each Enter and T1 again draws the next.
    for (let curve = 0; curve < curves; ++curve) {
        await driver.play(curve === 0 ? ['1', 'enter'] : ['enter', '1']);
        if (curve > 0) await driver.play(['enter']);
        const {seconds, pictures} = await driver.page.evaluate(() => ({seconds: (window.drawn - window.asked) / 1000,
                                                                      pictures: window.pictures}));
        figures.push(seconds);
        console.log(`  curve ${curve + 1}: ${seconds.toFixed(4)} s (${((seconds / paced_s - 1) * 100).toFixed(2)} % off ${paced_s} s), ${pictures} pictures`);
    }
    const mean = figures.reduce((a, b) => a + b, 0) / figures.length;
    console.log(`  mean ${mean.toFixed(4)} s, min ${Math.min(...figures).toFixed(4)} s, max ${Math.max(...figures).toFixed(4)} s`);
    await driver.page.close();
}
