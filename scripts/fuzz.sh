#!/bin/sh
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for SECONDS (default
# 30), starting from the seeds in tests/fuzz/corpus; inputs it finds stay in build/fuzz.
# Prints each target's runs and findings and exits 1 when any target found something.
# Usage: scripts/fuzz.sh [SECONDS]   (JOBS=N limits the parallel build jobs)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$root/build/fuzz"
jobs=${JOBS:-$(nproc)}
"$root/scripts/deps.sh" fuzz

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DFURWATCH_FUZZ=ON \
    -DFURWATCH_BUILD_TESTS=OFF -DFURWATCH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target fuzz_all

status=0
for name in listfile settings parsedatetime datetexts cli csv; do
    corpus="$build/corpus/$name"
    findings="$build/findings/$name"
    log="$build/fuzz_$name.log"
    mkdir -p "$corpus" "$findings"
    # The list loader gets room for more than 200 records (105800 bytes).
    maxlen=4096
    [ "$name" = listfile ] && maxlen=110000
    if "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="$maxlen" \
        -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$root/tests/fuzz/corpus/$name" >"$log" 2>&1; then
        result="no finding"
    else
        result="FINDING (see $log and $findings)"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    printf '%-14s %10s runs %8s runs/s  %s\n' "$name" "${runs:-?}" "${speed:-?}" "$result"
    if [ "$status" -ne 0 ] && [ "$result" != "no finding" ]; then
        grep -E 'ERROR|property violated|SUMMARY|Test unit written' "$log" | head -20 >&2 || true
    fi
done
exit "$status"
