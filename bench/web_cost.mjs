// What a curve costs the page, in headless Chromium and in Firefox, at 1366 x 768: the CPU time
// of the browser's processes while a curve is drawn, as a share of one core (CPU seconds over the
// curve's seconds), for several curves in a row, beside the figures measured before the page
// painted only what changed. Read from /proc (Linux, the scheduler's own count in nanoseconds):
// a process's time is that of all its threads, its main thread's that of the thread whose id is
// the process's own.
//   Chromium: the renderers (the page's runs the program and paints its canvas) and their main
//   threads, and the GPU process where the browser has one.
//   Firefox: the content processes and their main threads, and the parent process.
// Prints figures only.
//
//   node bench/web_cost.mjs [chromium|firefox ...] [CURVES]
//     (after the web and the ci build, and npm ci in tests/web; both browsers unless named)
import {readFileSync, readdirSync} from 'node:fs';

import {siteDir, PageDriver} from '../tests/web/support/page_driver.mjs';
import {launch} from '../tests/web/support/browser.mjs';
import {serve} from '../tests/web/support/server.mjs';

const args = process.argv.slice(2);
const browsers = args.filter(arg => !/^\d+$/.test(arg));
const curves = Number(args.find(arg => /^\d+$/.test(arg)) ?? 5);
for (const name of browsers) {
    if (name !== 'chromium' && name !== 'firefox') throw new Error(`no browser "${name}": chromium or firefox`);
}
const viewport = {width: 1366, height: 768};

// The figures of the page that composed and drew the whole picture at every frame (the build
// machine, 15 cores shared with other work, two runs of 5 curves a browser), % of a core: the
// range over the curves.
const before = {
    chromium: {'renderer': '21-31', 'renderer main thread': '18-26', 'gpu': '6-8'},
    firefox: {'content': '13-18', 'content main thread': '13-17', 'parent': '16-25'},
};

// A first-order curve (T1 = 1) that stays inside the plot area from its first column, so that
// every frame has a new picture to show (as bench/web_pace.mjs draws it).
const toLegend = ['enter', 'x', '1', 'enter', 'o', '0', 'enter', '1', 'enter', '0.5', 'enter', '1.5', 'enter', '-5', 'enter'];

// The CPU time of a thread so far, in seconds (0 once it has gone).
function threadSeconds(pid, tid) {
    try {
        return Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
    } catch {
        return 0;
    }
}

function threadsOf(pid) {
    try {
        return readdirSync(`/proc/${pid}/task`).map(Number);
    } catch {
        return [];
    }
}

// Every process below `root`, with its command line.
function descendants(root) {
    const parents = new Map();
    for (const name of readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        try {
            const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
            parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
        } catch {
            // gone meanwhile
        }
    }
    const found = [];
    const below = new Set([root]);
    for (let grown = true; grown;) {
        grown = false;
        for (const [pid, parent] of parents) {
            if (below.has(parent) && !below.has(pid)) {
                below.add(pid);
                grown = true;
                let command = '';
                try {
                    command = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').join(' ');
                } catch {
                    // gone meanwhile
                }
                found.push({pid, command});
            }
        }
    }
    return found;
}

// The groups of processes the figures are given for: name -> {pids, mainThreads}, where
// mainThreads counts only each process's main thread.
function groups(engine, browserPid) {
    const all = descendants(browserPid);
    const of = (processes, mainThreads = false) => ({pids: processes.map(p => p.pid), mainThreads});
    if (engine === 'chromium') {
        const renderers = all.filter(p => p.command.includes('--type=renderer'));
        const gpu = all.filter(p => p.command.includes('--type=gpu-process'));
        return {'renderer': of(renderers), 'renderer main thread': of(renderers, true), 'gpu': of(gpu)};
    }
    const content = all.filter(p => / -contentproc /.test(p.command) && / tab$/.test(p.command.trim()));
    return {'content': of(content), 'content main thread': of(content, true), 'parent': of([{pid: browserPid}])};
}

// Each group's threads and their CPU seconds so far: name -> Map(pid:tid -> seconds).
function sample(paths) {
    return Object.fromEntries(Object.entries(paths).map(([name, {pids, mainThreads}]) => {
        const seconds = new Map();
        for (const pid of pids) {
            for (const tid of mainThreads ? [pid] : threadsOf(pid)) seconds.set(`${pid}:${tid}`, threadSeconds(pid, tid));
        }
        return [name, seconds];
    }));
}

// The CPU seconds of a group between two samples (a thread started meanwhile from 0).
function spent(start, end) {
    let sum = 0;
    for (const [thread, seconds] of end) sum += seconds - (start.get(thread) ?? 0);
    return sum;
}

const server = await serve(siteDir);
try {
    for (const engine of browsers.length ? browsers : ['chromium', 'firefox']) {
        console.log(`${engine}, ${viewport.width} x ${viewport.height}, % of a core during a curve`);
        const browser = await launch(engine);
        try {
            await costIn(engine, browser);
        } finally {
            await browser.close();
        }
    }
} finally {
    await server.close();
}

async function costIn(engine, browser) {
    const driver = await PageDriver.open(browser, server.url, {viewport});
    await driver.play(toLegend);
    const paths = groups(engine, browser.process().pid);
    const figures = Object.fromEntries(Object.keys(paths).map(name => [name, []]));
    // T1 typed last draws the first curve; each Enter and T1 again draws the next. The curve is
    // measured from the Enter after T1 to the next wait for a key.
    for (let curve = 0; curve < curves; ++curve) {
        await driver.play(curve === 0 ? ['1'] : ['enter', '1']);
        // The end of the curve, as the program's next wait for a key: watched without polling,
        // which would cost the page a little each frame itself.
        const drawn = driver.page.evaluate(() => new Promise(resolve => {
            const canvas = document.getElementById('screen');
            const observer = new MutationObserver(() => {
                observer.disconnect();
                resolve();
            });
            observer.observe(canvas, {attributes: true, attributeFilter: ['data-input-waits']});
        }));
        await new Promise(resolve => setTimeout(resolve, 100));  // the observer is set
        const start = sample(paths), startS = performance.now() / 1000;
        await driver.sendKey('enter');
        await drawn;
        const end = sample(paths), seconds = performance.now() / 1000 - startS;
        const line = [];
        for (const name of Object.keys(paths)) {
            const share = spent(start[name], end[name]) / seconds * 100;
            figures[name].push(share);
            line.push(`${name} ${share.toFixed(1)}`);
        }
        console.log(`  curve ${curve + 1} (${seconds.toFixed(3)} s): ${line.join(', ')}`);
    }
    for (const name of Object.keys(paths)) {
        if (!paths[name].pids.length) {
            console.log(`  ${name}: no such process`);
            continue;
        }
        const list = figures[name];
        const mean = list.reduce((a, b) => a + b, 0) / list.length;
        console.log(`  ${name}: mean ${mean.toFixed(1)} %, ${Math.min(...list).toFixed(1)}-${Math.max(...list).toFixed(1)} % ` +
                    `(before: ${before[engine][name]} %)`);
    }
    await driver.page.close();
}
