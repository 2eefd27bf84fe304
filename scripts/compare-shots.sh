#!/bin/bash
# Compares two sets made by scripts/screenshots.sh pixel by pixel:
#
#   scripts/compare-shots.sh BEFORE AFTER
#
# Prints one line per image with the number of pixels that differ (ImageMagick
# `compare -metric AE`, no fuzz) and, for an image that differs, the rectangle that holds
# the differences; exits 1 when any image differs or is missing. Set SHOTS_DIFF_DIR to a
# folder to get a picture of each difference there (NAME.png, the differences in red over
# AFTER's image faded).
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 BEFORE AFTER" >&2
    exit 2
fi
if ! command -v compare >/dev/null; then
    echo "$0: compare is missing (apt-get install imagemagick)" >&2
    exit 2
fi
before=$1
after=$2
diffs=${SHOTS_DIFF_DIR:-}
[ -n "$diffs" ] && mkdir -p "$diffs"

status=0
for name in list options blank edit message error warning; do
    a="$before/$name.png"
    b="$after/$name.png"
    if [ ! -f "$a" ] || [ ! -f "$b" ]; then
        echo "$name.png: missing"
        status=1
        continue
    fi
    size_a=$(identify -format '%wx%h' "$a" 2>&1)
    size_b=$(identify -format '%wx%h' "$b" 2>&1)
    if [ "$size_a" != "$size_b" ]; then
        echo "$name.png: sizes differ: $size_a and $size_b"
        status=1
        continue
    fi
    # compare writes the count to stderr; it exits 1 for different images, 2 when it
    # cannot compare them at all (different sizes, for one).
    result=$(compare -metric AE "$a" "$b" null: 2>&1)
    code=$?
    if [ "$code" -eq 0 ] && [ "$result" = "0" ]; then
        echo "$name.png: AE 0"
    elif [ "$code" -le 1 ]; then
        # Width x height + left + top of the smallest rectangle around every changed pixel.
        region=$(convert "$a" "$b" -compose difference -composite -threshold 0 -trim \
            -format '%wx%h%O' info: 2>&1)
        echo "$name.png: AE $result in $region"
        [ -n "$diffs" ] && compare "$b" "$a" "$diffs/$name.png" 2>/dev/null
        status=1
    else
        echo "$name.png: cannot compare: $result"
        status=1
    fi
done

# Different surroundings explain a difference without any change of the program.
if [ -f "$before/environment.txt" ] && [ -f "$after/environment.txt" ]; then
    if ! cmp -s <(grep -v '^binary:' "$before/environment.txt") \
        <(grep -v '^binary:' "$after/environment.txt"); then
        echo "note: the two sets were taken in different surroundings:"
        diff <(grep -v '^binary:' "$before/environment.txt") \
            <(grep -v '^binary:' "$after/environment.txt") | sed 's/^/  /'
    fi
fi
exit $status
