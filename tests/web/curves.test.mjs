// The web build computes in IEEE binary128 where the native build has the x87 extended format
// (long double). This runs the same parameter sets through both builds' curve_sets and requires
// the same pictures: every set's curve rows identical or, where rows differ, the plot area drawn
// the same; where even the picture differs, the set must lie where the formulas give rounding
// noise in every precision (see model/response.h). Every difference is listed in
// build-web/curve-differences.txt, and the counts are printed.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {mkdirSync, writeFileSync} from 'node:fs';
import {availableParallelism} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {promisify} from 'node:util';
import {test} from 'node:test';

const run = promisify(execFile);
const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const nativeTool = resolve(process.env.DYNCHAR_NATIVE_CURVE_SETS ?? join(root, 'build/tests/curve_sets'));
const webTool = resolve(process.env.DYNCHAR_WEB_CURVE_SETS ?? join(root, 'build-web/tests/curve_sets.js'));
const report = join(root, 'build-web/curve-differences.txt');
const sets = Number(process.env.DYNCHAR_CURVE_SETS ?? 100000) + 9;  // the random sets and the examples

async function tool(build, args) {
    const [file, prefix] = build === 'native' ? [nativeTool, []] : [process.execPath, [webTool]];
    const {stdout} = await run(file, [...prefix, ...args], {maxBuffer: 1 << 30});
    return stdout.trim().split('\n');
}

// The lines of curve_sets FIRST COUNT, in chunks over the cores.
async function allSets(build) {
    const chunks = Math.max(1, Math.min(availableParallelism(), 8));
    const size = Math.ceil(sets / chunks);
    const parts = [];
    for (let first = 0; first < sets; first += size) parts.push(tool(build, [String(first), String(Math.min(size, sets - first))]));
    return (await Promise.all(parts)).flat().map(line => line.split(' '));
}

// A tool's answer for many sets, a few hundred at a time.
async function forSets(build, mode, indices) {
    let lines = [];
    for (let i = 0; i < indices.length; i += 400) lines = lines.concat(await tool(build, [mode, ...indices.slice(i, i + 400).map(String)]));
    return lines;
}

// Each set's points: {header: [kind, c1, c2], points: [[xi, t, yt, row], ...]}.
async function points(build, indices) {
    const bySet = new Map();
    let current = null;
    for (const line of await forSets(build, '--points', indices)) {
        const fields = line.split(' ');
        if (fields[0] === 'set') {
            current = {kind: fields[2], constants: fields.slice(3).map(Number), points: []};
            bySet.set(Number(fields[1]), current);
        } else {
            current.points.push(fields.map(Number));
        }
    }
    return bySet;
}

const float = hex => new DataView(Uint32Array.of(parseInt(hex, 16)).buffer).getFloat32(0, true);

// Where the formulas give rounding noise, so that no two precisions agree (model/response.h):
// second-order constants from T2 far below T1, and an oscillation's phase beyond 2^32 rad.
function noiseRegime(set, curve) {
    const [T1, T2, , , , Q] = set;
    if (curve.kind === 'second-order' && Math.abs(T2) < 1e-6 * Math.abs(T1)) return 'second-order, |T2| < 1e-6 |T1|';
    if (curve.kind === 'damped') {
        const a = curve.constants[0];
        const phase = Math.max(...curve.points.map(([, t]) => Math.abs(a * (t - Q))));
        if (phase > 2 ** 32) return `damped, phase up to ${phase.toExponential(2)} rad`;
    }
    return null;
}

test(`the web build draws the curves of ${sets} parameter sets as the native build does`, {timeout: 120000}, async () => {
    const [native, web] = await Promise.all([allSets('native'), allSets('web')]);
    assert.equal(web.length, native.length);
    const rowsDiffer = [], valuesDiffer = [];
    for (let i = 0; i < native.length; ++i) {
        assert.deepEqual(web[i].slice(0, 7), native[i].slice(0, 7), `set ${i} is drawn alike`);
        if (web[i][7] !== native[i][7]) rowsDiffer.push(i);
        if (web[i][8] !== native[i][8]) valuesDiffer.push(i);
    }

    const [nativePictures, webPictures] = await Promise.all([forSets('native', '--pictures', rowsDiffer),
                                                             forSets('web', '--pictures', rowsDiffer)]);
    const picturesDiffer = rowsDiffer.filter((_, k) => nativePictures[k] !== webPictures[k]);
    const [nativePoints, webPoints] = await Promise.all([points('native', rowsDiffer), points('web', rowsDiffer)]);

    const listing = [];
    const unexplained = [];
    let rowsBeyond16Bits = 0, rowsOutsideArea = 0, rowsInArea = 0;
    for (const i of rowsDiffer) {
        const set = native[i].slice(1, 7).map(float).map(value => Number(value.toPrecision(9)));
        const n = nativePoints.get(i), w = webPoints.get(i);
        const samePicture = !picturesDiffer.includes(i);
        const regime = samePicture ? null : noiseRegime(set, n);
        listing.push(`set ${i}: T1 ${set[0]} T2 ${set[1]} K ${set[2]} Xn ${set[3]} Xk ${set[4]} Q ${set[5]} (${n.kind})` +
                     (samePicture ? ', the same picture' : `, a different picture: ${regime ?? 'UNEXPLAINED'}`));
        if (!samePicture && !regime) unexplained.push(i);
        n.points.forEach(([xi, t, yt, row], k) => {
            const webRow = w.points[k][3];
            if (row === webRow || (Number.isNaN(row) && Number.isNaN(webRow))) return;
            const beyond = r => Math.abs(r) > 32767 || Number.isNaN(r);
            if (beyond(row) && beyond(webRow)) ++rowsBeyond16Bits;
            else if ((row < 0 || row > 344) && (webRow < 0 || webRow > 344)) ++rowsOutsideArea;
            else ++rowsInArea;
            listing.push(`  column ${xi}: t ${t}, yt native ${yt} web ${w.points[k][2]}, row native ${row} web ${webRow}`);
        });
    }
    mkdirSync(dirname(report), {recursive: true});
    writeFileSync(report, listing.join('\n') + '\n');
    console.log(`# ${sets} sets: rows identical in ${sets - rowsDiffer.length}; model values identical in ${sets - valuesDiffer.length}`);
    console.log(`# ${rowsDiffer.length} sets with differing rows, ${rowsDiffer.length - picturesDiffer.length} of them drawn the same; ` +
                `differing rows: ${rowsBeyond16Bits} beyond 16 bits in both builds, ${rowsOutsideArea} outside the plot area, ${rowsInArea} in it`);
    for (const i of picturesDiffer) console.log(`# ${listing.find(line => line.startsWith(`set ${i}:`))}`);
    console.log(`# every difference: ${report}`);
    assert.deepEqual(unexplained, [], 'sets drawn differently outside the regimes of rounding noise');
});
