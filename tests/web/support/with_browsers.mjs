// Runs a command once for each test file, the files shared out among a few lanes that run side
// by side, each lane with its own two browsers, launched once here: a Firefox start costs
// seconds, a connection a fraction of one. Each file connects to its lane's browsers by the
// endpoints in DYNCHAR_CHROMIUM_ENDPOINT and DYNCHAR_FIREFOX_ENDPOINT (browser.mjs). Most of a
// file's time is the page drawing at its own pace, not work, so two lanes take little more than
// half the time of one even on two cores. A file's output is printed whole when it ends.
//
//   node tests/web/support/with_browsers.mjs COMMAND [ARG ...] -- FILE ...
//     runs COMMAND ARG ... FILE for each FILE (as `node --test`), and fails if any run failed.
//     DYNCHAR_WEB_LANES sets how many files run at once (2 unless set; 1 runs them in turn).
import {spawn} from 'node:child_process';

import {connect, endpointVariable, engines, launch} from './browser.mjs';

// A file's run that outlasts this is stopped: the test runner's own timeouts come first.
const runLimitMs = 5 * 60 * 1000;

const split = process.argv.indexOf('--', 2);
if (split < 3 || split === process.argv.length - 1) {
    console.error('usage: with_browsers.mjs COMMAND [ARG ...] -- FILE ...');
    process.exit(2);
}
const [command, ...args] = process.argv.slice(2, split);
const files = process.argv.slice(split + 1);
const lanes = Number(process.env.DYNCHAR_WEB_LANES ?? 2);
if (!Number.isInteger(lanes) || lanes < 1) {
    console.error(`DYNCHAR_WEB_LANES: "${process.env.DYNCHAR_WEB_LANES}" is not a number of lanes`);
    process.exit(2);
}

function run(file, env) {
    return new Promise(resolve => {
        const output = [];
        const child = spawn(command, [...args, file], {stdio: ['ignore', 'pipe', 'pipe'], env, detached: true});
        child.stdout.on('data', chunk => output.push(chunk));
        child.stderr.on('data', chunk => output.push(chunk));
        const timer = setTimeout(() => {
            output.push(Buffer.from(`${file}: still running after ${runLimitMs / 60000} min, stopped\n`));
            process.kill(-child.pid, 'SIGKILL');
        }, runLimitMs);
        child.on('error', error => {
            clearTimeout(timer);
            console.error(`${command}: ${error.message}`);
            resolve(false);
        });
        // 'close', not 'exit': the output is whole once the pipes are closed.
        child.on('close', code => {
            clearTimeout(timer);
            process.stdout.write(`# ${file}\n`);
            process.stdout.write(Buffer.concat(output));
            resolve(code === 0);
        });
    });
}

// Each browser's process, kept after this script's own connection to it has ended, so that a
// test file can open one (Firefox takes a single WebDriver BiDi session at a time: hence a pair
// of browsers for each lane).
const browsers = [];
const queue = [...files];
let failed = false;

async function lane() {
    const env = {...process.env};
    for (const engine of engines) {
        const browser = await launch(engine);
        env[endpointVariable(engine)] = browser.wsEndpoint();
        browsers.push({engine, process: browser.process(), endpoint: browser.wsEndpoint()});
        await browser.disconnect();
    }
    for (let file = queue.shift(); file !== undefined; file = queue.shift()) {
        if (!await run(file, env)) failed = true;
    }
}

try {
    const ended = await Promise.allSettled(Array.from({length: Math.min(lanes, files.length)}, lane));
    const refused = ended.find(result => result.status === 'rejected');
    if (refused) throw refused.reason;
} finally {
    // Closed as puppeteer closes them, so that their temporary profiles are removed as well.
    await Promise.all(browsers.map(async ({engine, process: browserProcess, endpoint}) => {
        const exited = new Promise(resolve => browserProcess.exitCode !== null ? resolve() : browserProcess.once('exit', resolve));
        try {
            await (await connect(engine, endpoint)).close();
        } catch {
            browserProcess.kill('SIGKILL');
        }
        await exited;
    }));
}
process.exitCode = failed ? 1 : 0;
