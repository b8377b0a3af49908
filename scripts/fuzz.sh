#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz, in build-fuzz/) and runs each for SECONDS, as many
# at once as there are cores. Each starts from its seeds in fuzz/corpus/NAME/ and from what its
# earlier runs found (build-fuzz/corpus/NAME/); a finding is kept as build-fuzz/findings/NAME-*.
#   scripts/fuzz.sh [SECONDS] [NAME...]      (20 s each and every target unless told)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
if (( $# > 0 )); then
    targets=("$@")
else
    targets=()
    for folder in fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
mkdir -p build-fuzz/findings build-fuzz/logs

# Leaves the target's exit status in build-fuzz/logs/NAME.status.
run_target() {
    local name=$1 result=0
    local dictionary=()
    [[ -f fuzz/$name.dict ]] && dictionary=(-dict="$PWD/fuzz/$name.dict")
    mkdir -p "build-fuzz/corpus/$name"
    # The first folder takes what the run finds; the seeds in the repository stay as they are.
    "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "${dictionary[@]}" -artifact_prefix="$PWD/build-fuzz/findings/$name-" \
        "$PWD/build-fuzz/corpus/$name" "$PWD/fuzz/corpus/$name" >"build-fuzz/logs/$name.log" 2>&1 || result=$?
    echo "$result" >"build-fuzz/logs/$name.status"
}

parallel=$(nproc)
for name in "${targets[@]}"; do
    rm -f "build-fuzz/logs/$name.status"
    while (( $(jobs -rp | wc -l) >= parallel )); do wait -n || true; done
    run_target "$name" &
done
wait

status=0
for name in "${targets[@]}"; do
    if [[ $(cat "build-fuzz/logs/$name.status" 2>/dev/null) == 0 ]]; then result=ok; else result=FINDING; status=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$name.log")
    echo "fuzz $name: $result, ${runs:-0} runs in $seconds s (log: build-fuzz/logs/$name.log)"
    if [[ $result != ok ]]; then grep -m 5 -E "ERROR|broken|SUMMARY|Test unit written" "build-fuzz/logs/$name.log" >&2 || true; fi
done
exit $status
