#!/usr/bin/python3
"""Compares the program's curves with scipy.signal's step responses of the same elements.

For each parameter set the program's own curve, column by column, comes from build/curve_points
(the plot's computation, in the default mode and with --exact). The peer is scipy.signal's step
response of K / (T1 s + 1) (T2 = 0) or K / (T2^2 s^2 + T1 s + 1), with the input stepping from
Xn to Xk at Q, at the same moments of time. Printed for each mode, as a Markdown table:

  - the largest difference of the values after the step (the columns with t >= Q), and in the
    exact mode before it too, where the element at rest stays at K Xn (the default mode draws
    its formulas on before the step, as the original program did);
  - the largest difference of the rows there, both curves put on rows by the program's own
    mapping (curve_points --rows), rows beyond the plot area counted as just beyond its frame.

  scripts/compare-with-scipy.py [--tool build/curve_points] [--check] [--set "T1 T2 K Xn Xk Q"]...

Then the measured values (curve_points --measure --exact) of 200 random sets of every kind, the
steps at random moments from Q = -1e6 to 1e6, against the same values taken from scipy.signal's
step response of the element (its step and impulse responses at single moments, the crossings
found by scipy.optimize.brentq): the time to 63.2 %, the rise time 10-90 %, the overshoot, the
peak time, the period and the settling times to within 5 % and 2 % (the last time outside the
band), and for second-order elements the damping ratio and natural frequency from the poles.

--check fails (status 1) unless in the exact mode every curve is within 1 row of scipy's, in
the default mode the first- and second-order curves are, and every measured value is within
1e-6 of scipy's, relative. --set replaces the table's sets (K = 1,
Xn = 0, Xk = 1, Q = 0 there) by sets of one's own, one row each. Needs Debian's python3-scipy.
"""

import argparse
import pathlib
import subprocess
import sys

import numpy as np
from scipy import optimize, signal

REPO = pathlib.Path(__file__).resolve().parent.parent

# The rows of the table: each is one or more (T1, T2) pairs, with K = 1, Xn = 0, Xk = 1, Q = 0.
TABLE = [
    [(1, 0), (0.5, 0)],
    [(3, 1), (5, 1)],
    [(2, 1), (1, 0.5)],
    [(0.5, 1)],
    [(1, 1)],
    [(2, 1.2)],
    [(0.2, 0.5)],
    [(1, 2)],
]

KIND_NAMES = {
    "FirstOrder": "first order",
    "SecondOrder": "second order aperiodic",
    "Damped": "damped",
}

# Each mode: its name, the options of curve_points, and whether the columns before the step count.
MODES = [("default", [], False), ("exact", ["--exact"], True)]


class Curve:
    """One curve as the program computes it: per column the time, the value and the row."""

    def __init__(self, tool, mode_args, parameters):
        text = run(tool, *mode_args, *(repr(float(p)) for p in parameters))
        lines = text.splitlines()
        _, xm, ym = lines[0].split()
        self.last_row = int(ym)
        self.kind = lines[1].split()[1]
        columns = [line.split() for line in lines[2:]]
        if len(columns) != int(xm) + 1:
            sys.exit(f"compare-with-scipy: {len(columns)} columns from {tool}, expected {int(xm) + 1}")
        self.t = np.array([float(c[1]) for c in columns])
        self.value = np.array([float(c[2]) for c in columns])
        self.row = np.array([float(c[3]) if c[3] != "-" else np.nan for c in columns])


def run(tool, *arguments, stdin=None):
    result = subprocess.run([str(tool), *arguments], input=stdin, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"compare-with-scipy: {tool} {' '.join(arguments)} failed: {result.stderr.strip()}")
    return result.stdout


def rows_of(tool, values):
    """The rows at which the program's plot puts the values."""
    text = run(tool, "--rows", stdin="".join(f"{v!r}\n" for v in values))
    return np.array([float(r) for r in text.split()])


def peer_step(T1, T2, K, Xn, Xk, Q, times):
    """scipy's response at the given times: from K Xn to K Xk at Q, at rest at K Xn before it."""
    denominator = [T1, 1.0] if T2 == 0 else [T2 * T2, T1, 1.0]
    system = signal.lti([1.0], denominator).to_ss()
    Yn, Yk = K * Xn, K * Xk
    unit = [0.0 if tau <= 0 else signal.step(system, T=[0.0, tau])[1][-1] for tau in times - Q]
    return Yn + (Yk - Yn) * np.array(unit)


def compare(tool, mode_args, before_too, parameters):
    """The largest difference of the values and of the rows after the step (and before it, when
    before_too), and the kind."""
    T1, T2, K, Xn, Xk, Q = parameters
    curve = Curve(tool, mode_args, parameters)
    after = np.full(curve.t.shape, True) if before_too else curve.t >= np.float32(Q)
    peer = peer_step(T1, T2, K, Xn, Xk, Q, curve.t[after])
    peer_rows = rows_of(tool, peer)
    # A point the program leaves out (not finite) is a difference as large as can be.
    value_difference = np.where(np.isfinite(curve.value[after]), np.abs(curve.value[after] - peer), np.inf)
    band = (-1, curve.last_row + 1)
    row_difference = np.abs(np.clip(curve.row[after], *band) - np.clip(peer_rows, *band))
    row_difference = np.where(np.isnan(row_difference), np.inf, row_difference)
    return curve.kind, float(value_difference.max()), float(row_difference.max())


MEASURED_SETS = 200
MEASURED_TOLERANCE = 1e-6  # relative
MEASURED_NAMES = ["level_time", "rise_time", "overshoot_percent", "peak_time", "period", "settling_5",
                  "settling_2", "damping_ratio", "natural_frequency"]


def random_sets(count, seed=37):
    """T1, T2, Q: a quarter first order, a quarter aperiodic second order, half damped (xi 0.05 to
    0.95), time constants from 0.01 to 100, all rounded to float as the program holds them."""
    rng = np.random.default_rng(seed)
    sets = []
    for i in range(count):
        Q = float(np.float32(rng.uniform(-1e6, 1e6)))
        if i % 4 == 0:
            T1, T2 = 10 ** rng.uniform(-2, 2), 0.0
        else:
            T2 = 10 ** rng.uniform(-2, 2)
            xi = rng.uniform(1.0, 5.0) if i % 4 == 1 else rng.uniform(0.05, 0.95)
            T1 = 2 * xi * T2
        sets.append((float(np.float32(T1)), float(np.float32(T2)), Q))
    return sets


def peer_values(T1, T2):
    """The measured values of the element from scipy's responses, NaN where one does not exist."""
    system = signal.lti([1.0], [T1, 1.0] if T2 == 0 else [T2 * T2, T1, 1.0]).to_ss()
    step = lambda t: 0.0 if t <= 0 else float(signal.step(system, T=[0.0, t])[1][-1])
    slope = lambda t: float(signal.impulse(system, T=[0.0, t])[1][-1])
    values = dict.fromkeys(MEASURED_NAMES, np.nan)
    poles = np.roots([T2 * T2, T1, 1.0]) if T2 != 0 else np.array([-1.0 / T1])
    oscillating = T2 != 0 and np.iscomplexobj(poles) and abs(poles[0].imag) > 0
    if T2 != 0:
        wn = float(np.sqrt(np.prod(poles).real))
        values["natural_frequency"] = wn
        values["damping_ratio"] = float(-np.sum(poles).real / (2 * wn))
    slowest = 1.0 / float(np.min(np.abs(poles.real)))
    if oscillating:
        wd = abs(poles[0].imag)
        values["period"] = 2 * np.pi / wd
        decay = -poles[0].real
        horizon = np.log(1 / np.sqrt(1 - values["damping_ratio"] ** 2) / 0.02) / decay + 2 * np.pi / wd
    else:
        horizon = 14 * slowest
    grid = np.linspace(0.0, horizon, 4001)
    y = signal.step(system, T=grid)[1]

    def first_crossing(level):
        i = int(np.argmax(y >= level))
        return optimize.brentq(lambda t: step(t) - level, grid[i - 1], grid[i], xtol=1e-15 * grid[i], rtol=1e-15)

    def last_outside(band):
        outside = np.nonzero(np.abs(y - 1) > band)[0]
        i = int(outside[-1])
        return optimize.brentq(lambda t: abs(step(t) - 1) - band, grid[i], grid[i + 1], xtol=1e-15 * grid[i + 1],
                               rtol=1e-15)

    if T2 == 0:
        values["level_time"] = first_crossing(1 - np.exp(-1.0))
    if oscillating:
        i = int(np.argmax(np.diff(y) < 0))  # the first top on the grid
        peak = optimize.brentq(slope, grid[i - 1], grid[i + 1], xtol=1e-15 * grid[i + 1], rtol=1e-15)
        values["peak_time"] = peak
        values["overshoot_percent"] = (step(peak) - 1) * 100
    values["rise_time"] = first_crossing(0.9) - first_crossing(0.1)
    values["settling_5"] = last_outside(0.05)
    values["settling_2"] = last_outside(0.02)
    return values


def measured_values(tool, T1, T2, Q):
    text = run(tool, "--measure", "--exact", repr(T1), repr(T2), "1", "0", "1", repr(Q))
    return {name: float(value) for name, value in (line.split() for line in text.splitlines())}


def compare_measured(tool):
    """The largest relative difference of each measured value from scipy's, over the random sets,
    and the failures."""
    largest = dict.fromkeys(MEASURED_NAMES, (0.0, None))
    failures = []
    for T1, T2, Q in random_sets(MEASURED_SETS):
        ours, peer = measured_values(tool, T1, T2, Q), peer_values(T1, T2)
        for name in MEASURED_NAMES:
            a, b = ours[name], peer[name]
            if np.isnan(a) and np.isnan(b):
                continue
            difference = abs(a - b) / abs(b) if np.isfinite(a) and np.isfinite(b) else np.inf
            if difference > largest[name][0]:
                largest[name] = (difference, (T1, T2, Q))
            if difference > MEASURED_TOLERANCE:
                failures.append(f"measured {name} of T1 {T1!r}, T2 {T2!r}, Q {Q!r}: {a!r}, scipy's {b!r}")
    return largest, failures


def figure(value):
    """Two significant digits, as a reader compares them (0.0011, 0.067, 2.3)."""
    if value == 0:
        return "0"
    if not np.isfinite(value):
        return "not finite"
    return f"{value:.2g}" if value < 1 else f"{value:.3g}"


def label(parameters, custom):
    """T1, T2; all six for a set of one's own."""
    names = ["T1", "T2", "K", "Xn", "Xk", "Q"]
    if custom:
        return ", ".join(f"{n} {v:g}" for n, v in zip(names, parameters))
    return f"{parameters[0]:g}, {parameters[1]:g}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", default=str(REPO / "build" / "curve_points"))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--set", action="append", metavar='"T1 T2 K Xn Xk Q"')
    options = parser.parse_args()
    if not pathlib.Path(options.tool).is_file():
        sys.exit(f"compare-with-scipy: no {options.tool} (build the program first)")
    groups = ([[tuple(float(v) for v in s.split())] for s in options.set] if options.set
              else [[(T1, T2, 1, 0, 1, 0) for T1, T2 in pairs] for pairs in TABLE])
    if any(len(p) != 6 for group in groups for p in group):
        sys.exit("compare-with-scipy: --set takes six numbers: T1 T2 K Xn Xk Q")

    failures = []
    for mode, mode_args, before_too in MODES:
        print(f"\n{mode} mode" + (" (--exact)" if mode_args else " (the original program's formulas)") + "\n")
        first_column = "T1, T2" if options.set is None else "parameter set"
        where = "before and after the step" if before_too else "after the step"
        print(f"| {first_column} | kind | largest difference {where} | rows on screen |")
        print("|---|---|---|---|")
        for group in groups:
            results = [compare(options.tool, mode_args, before_too, p) for p in group]
            kinds = {kind for kind, _, _ in results}
            values = max(v for _, v, _ in results)
            rows = max(r for _, _, r in results)
            sets = " and ".join(label(p, custom=options.set is not None) for p in group)
            kind = " / ".join(KIND_NAMES[k] for k in sorted(kinds))
            print(f"| {sets} | {kind} | {figure(values)} | {rows:.0f} |")
            must_agree = mode_args or kinds <= {"FirstOrder", "SecondOrder"}
            if must_agree and rows > 1:
                failures.append(f"{mode} mode, {sets}: " + (f"{rows:.0f} rows from scipy's curve" if np.isfinite(rows)
                                                            else "points left out or off by any amount"))
    if options.set is None:
        largest, measured_failures = compare_measured(options.tool)
        print(f"\nmeasured values, exact mode: {MEASURED_SETS} random sets against scipy.signal's step response\n")
        print("| value | largest relative difference | at T1, T2, Q |")
        print("|---|---|---|")
        for name in MEASURED_NAMES:
            difference, where = largest[name]
            at = "" if where is None else ", ".join(f"{v:.7g}" for v in where)
            print(f"| {name} | {difference:.2g} | {at} |")
        failures += measured_failures
    if options.check and failures:
        print("\n" + "\n".join(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
