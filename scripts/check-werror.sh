#!/bin/sh
# Builds everything (tests and benchmarks included) in a folder of its own with every warning
# an error. Usage: scripts/check-werror.sh [BUILD_DIR]   (default: build/werror)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/werror}
jobs=${JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build "$build" --parallel "$jobs"
echo "check-werror: built without a warning"
