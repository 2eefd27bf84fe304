#!/bin/sh
# Configures (once) and builds the tree. Usage: scripts/build.sh BUILD_DIR [cmake options]
# JOBS=N limits the parallel jobs (default: one per processor).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
fi
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
