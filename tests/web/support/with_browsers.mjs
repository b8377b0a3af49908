// Runs a command once for each test file, all of them with the same two browsers, launched once
// here: a Firefox start costs seconds, a connection a fraction of one. Each file connects to the
// browsers by the endpoints in DYNCHAR_CHROMIUM_ENDPOINT and DYNCHAR_FIREFOX_ENDPOINT
// (browser.mjs); files run one at a time, so that the page's pace is measured on a machine that
// runs nothing else.
//
//   node tests/web/support/with_browsers.mjs COMMAND [ARG ...] -- FILE ...
//     runs COMMAND ARG ... FILE for each FILE (as `node --test`), and fails if any run failed.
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

function run(file, env) {
    return new Promise(resolve => {
        const child = spawn(command, [...args, file], {stdio: ['ignore', 'inherit', 'inherit'], env, detached: true});
        const timer = setTimeout(() => {
            console.error(`${file}: still running after ${runLimitMs / 60000} min, stopped`);
            process.kill(-child.pid, 'SIGKILL');
        }, runLimitMs);
        child.on('error', error => {
            clearTimeout(timer);
            console.error(`${command}: ${error.message}`);
            resolve(false);
        });
        child.on('exit', code => {
            clearTimeout(timer);
            resolve(code === 0);
        });
    });
}

// Each browser's process, kept after this script's own connection to it has ended, so that a
// test file can open one (Firefox takes a single WebDriver BiDi session at a time).
const browsers = [];
let failed = false;
try {
    const env = {...process.env};
    for (const engine of engines) {
        const browser = await launch(engine);
        env[endpointVariable(engine)] = browser.wsEndpoint();
        browsers.push({engine, process: browser.process(), endpoint: browser.wsEndpoint()});
        await browser.disconnect();
    }
    for (const file of files) {
        if (!await run(file, env)) failed = true;
    }
} finally {
    // Closed as puppeteer closes them, so that their temporary profiles are removed as well.
    for (const {engine, process: browserProcess, endpoint} of browsers) {
        const exited = new Promise(resolve => browserProcess.exitCode !== null ? resolve() : browserProcess.once('exit', resolve));
        try {
            await (await connect(engine, endpoint)).close();
        } catch {
            browserProcess.kill('SIGKILL');
        }
        await exited;
    }
}
process.exitCode = failed ? 1 : 0;
