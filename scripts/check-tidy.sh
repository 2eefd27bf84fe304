#!/bin/sh
# Runs clang-tidy with the committed .clang-tidy over the sources of the folders given; any
# finding fails. Usage: scripts/check-tidy.sh [FOLDER]...   (default: src)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FURWATCH_TIDY_BUILD:-$root/build/tidy}
jobs=${JOBS:-$(nproc)}
cd "$root"
[ $# -gt 0 ] || set -- src
# The compile commands are all clang-tidy needs; nothing is built.
cmake -S "$root" -B "$build" -G Ninja -DFURWATCH_BUILD_TESTS=OFF -DFURWATCH_BUILD_BENCH=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
files=$(find "$@" -type f -name '*.cpp' | sort | sed "s|^|$root/|")
[ -n "$files" ] || exit 0
log=$build/tidy.log
# shellcheck disable=SC2086
if ! run-clang-tidy -p "$build" -j "$jobs" -quiet $files >"$log" 2>&1 ||
    grep -qE '(warning|error): ' "$log"; then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): ' | sort -u >&2 || cat "$log" >&2
    echo "check-tidy: findings above (full output in $log)" >&2
    exit 1
fi
echo "check-tidy: no findings in $*"
