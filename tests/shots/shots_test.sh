#!/bin/sh
# The look of the program: the pictures of scripts/screenshots.sh against the ones in this
# folder, pixel for pixel. Usage: shots_test.sh BUILD_DIR OUT_DIR
# Leaves the new pictures in OUT_DIR/shots and a picture of each difference in OUT_DIR/diff.
# Ends with 77 (skipped) when a tool the screenshots need is missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
out=$2
rm -rf "$out/shots" "$out/diff"
mkdir -p "$out"
"$root/scripts/screenshots.sh" "$build" "$out/shots" || exit $?
if SHOTS_DIFF_DIR="$out/diff" "$root/scripts/compare-shots.sh" "$here" "$out/shots"; then
    exit 0
fi
echo "the new pictures are in $out/shots, their differences in $out/diff"
echo "a change of the look that is meant: scripts/screenshots.sh --update BUILD_DIR, then"
echo "commit tests/shots with the reason (see tests/shots/README.md)"
exit 1
