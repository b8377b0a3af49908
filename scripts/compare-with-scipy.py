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

--check fails (status 1) unless in the exact mode every curve is within 1 row of scipy's, and
in the default mode the first- and second-order curves are. --set replaces the table's sets (K = 1,
Xn = 0, Xk = 1, Q = 0 there) by sets of one's own, one row each. Needs Debian's python3-scipy.
"""

import argparse
import pathlib
import subprocess
import sys

import numpy as np
from scipy import signal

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
    if options.check and failures:
        print("\n" + "\n".join(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
