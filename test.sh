#!/bin/sh
# Builds everything (benchmarks included, not run) and runs every test, headless.
set -eu
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh" test
"$root/scripts/build.sh" "$root/build/test"
cd "$root/build/test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" "$@"
