#!/bin/sh
# Builds the Debian package furwatch_VERSION_amd64.deb from a release build of the tree.
# Usage: scripts/package.sh [BUILD_DIR]   (default build/package; the .deb is left there)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/package}
"$root/scripts/deps.sh" package
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DFURWATCH_BUILD_TESTS=OFF -DFURWATCH_BUILD_BENCH=OFF >&2
cd "$build"
cpack -G DEB -B "$build" >&2
ls "$build"/furwatch_*.deb
