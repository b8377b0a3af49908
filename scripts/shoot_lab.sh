#!/usr/bin/env bash
# Takes the README's pictures of a lab study (--lab: the exact formulas, the numbered grid, the
# kept curves and the measured values) with the program's own screenshot key, under an X display:
# DISPLAY if it is set, else a virtual X server of its own.
#   scripts/shoot_lab.sh [path/to/dynchar]      (default build/dynchar)
# One request investigates T2 with T1 = 2, K = 1, Xn = 0, Xk = 1, Q = 0 and three values of T2
# (0.5, 1, 2: the aperiodic element, the critically damped one, and a damped oscillation), once on
# the usual scales (docs/lab.png) and once with --time-scale 20 --value-scale 40, which shows them
# settle (docs/lab_scaled.png); the first run shows the table of the three curves with Tab too
# (docs/lab_table.png); then the lab task (docs/lab_task.png, below).
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/lib/window.sh
source scripts/lib/window.sh
use_program_and_display shoot_lab "$0" "${1:-}"
set +e  # the library reports its own failures

study_of_T2() {
    local target=$1 table=$2
    shift 2
    start_in_window shoot_lab "$program" --scale 1 --lab "$@"
    start_study 1
    await 10 "the legend" region_has 70 5 400 8 "$white"
    key p
    for value in 2 1 0 1 0 0.5; do
        typed "$value"
        key Return
    done
    for value in 1 2; do
        await 10 "the curve in the last columns" region_has 626 131 8 343 "$magenta"
        sleep 0.3
        key Return
        typed "$value"
        key Return
    done
    await 10 "the curve in the last columns" region_has 626 131 8 343 "$magenta"
    sleep 0.5
    save_screenshot "$target" picture_has 626 131 8 343 "$magenta"
    if [[ -n $table ]]; then
        key Tab
        await 10 "the table of the curves" region_has 138 460 200 8 "$yellow"
        save_screenshot "$table" picture_has 138 460 200 8 "$yellow"
        key space
        await 10 "the plot again" region_has 626 131 8 343 "$magenta"
    fi
    key Escape
    await 10 "the menu after the request" region_has 200 110 21 11 "$red"
    key Escape
    expect_exit 0
    cat "$work/stdout"
    rm -rf "$work"
    work=
}

study_of_T2 docs/lab.png docs/lab_table.png
study_of_T2 docs/lab_scaled.png "" --time-scale 20 --value-scale 40

# The lab task (docs/lab_task.png): variant 17 of the built-in key, a first-order element
# element, and a student's model close to it, accepted.
task_attempt() {
    local target=$1
    start_in_window shoot_lab "$program" --scale 1 --task
    await 10 "the variant prompt" region_has 0 80 100 16 "$lightgray"
    typed 17
    key Return
    await 10 "the element's curve in the last columns" region_has 626 131 8 343 "$magenta"
    for value in "1,25 0" 1,1; do
        typed "$value"
        key Return
    done
    await 10 "the verdict" region_has 70 80 200 8 "$lightgreen"
    sleep 0.3
    save_screenshot "$target" picture_has 70 80 200 8 "$lightgreen"
    key Escape
    await 10 "the summary" region_has 0 80 200 16 "$lightgray"
    key Return
    expect_exit 0
    rm -rf "$work"
    work=
}

task_attempt docs/lab_task.png
