#!/bin/sh
# Start-up of `furwatch test` on the first-run list (an empty folder) against bench/bare_window,
# offscreen and under Xvfb with openbox: the instructions of each (callgrind, three runs of
# each, their counts and the ratio of the medians), then wall time and peak memory over PAIRS
# pairs in turn (the ratio's median with its 95% interval).
#
#   bench/window_bench.sh BUILD_DIR [DISPLAY_NUMBER] [PAIRS]
#
# BUILD_DIR holds a build of the tree (scripts/build.sh). The X server runs on display
# DISPLAY_NUMBER (default 99), with a session bus of its own, so that both programs find the
# same desktop services. Installs what it needs with scripts/deps.sh bench when any is missing.
set -eu

usage() {
    echo "usage: $0 BUILD_DIR [DISPLAY_NUMBER] [PAIRS]" >&2
    exit 2
}

# The instructions of one run of "$@"; its profile is kept in $profile.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$profile" "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

# Whether the run of the last profile painted its window.
painted() {
    grep -q 'QWidgetPrivate::drawWidget' "$profile" && echo yes || echo no
}

median3() {
    printf '%s\n' "$@" | sort -n | sed -n 2p
}

# Both programs, in the folder current now: LABEL BUILD_DIR PAIRS.
measure() {
    furwatch=$2/src/app/furwatch
    bare=$2/bench/bare_window
    echo "== $1"
    profile=$(mktemp /tmp/furwatch-window-bench-profile.XXXXXX)
    f1=$(instructions "$furwatch" test)
    f2=$(instructions "$furwatch" test)
    f3=$(instructions "$furwatch" test)
    fpainted=$(painted)
    b1=$(instructions "$bare")
    b2=$(instructions "$bare")
    b3=$(instructions "$bare")
    bpainted=$(painted)
    rm -f "$profile"
    echo "instructions A (furwatch test): $f1 $f2 $f3"
    echo "instructions B (bare_window):   $b1 $b2 $b3"
    awk -v a="$(median3 "$f1" "$f2" "$f3")" -v b="$(median3 "$b1" "$b2" "$b3")" \
        'BEGIN { printf "instructions A/B: %.3f (of the medians)\n", a / b }'
    # A run ends at its first turn, before or after its first paint as the server's answers
    # come; runs that differ that much say so.
    for program in A "$f1" "$f2" "$f3" B "$b1" "$b2" "$b3"; do echo "$program"; done |
        awk '/^[AB]$/ { name = $0; next }
             { if (!(name in low) || $0 < low[name]) low[name] = $0
               if ($0 > high[name]) high[name] = $0 }
             END { for (name in low) if (high[name] > 1.05 * low[name])
                       printf "note: the runs of %s differ by more than 5%%: " \
                              "some painted the window before the end, some did not\n", name }'
    # The one that painted did the more work; their ratio then compares unlike runs.
    [ "$fpainted" = "$bpainted" ] ||
        echo "note: in its last run A painted its window before the end: $fpainted; B: $bpainted"
    "$2/bench/pairtime" "$3" "furwatch test / bare_window" -- "$furwatch" test -- "$bare"
}

# Under the session bus of the X part.
if [ "${1:-}" = --measure ]; then
    shift
    measure "$@"
    exit 0
fi

[ $# -ge 1 ] || usage
build=$(cd "$1" && pwd)
display=${2:-99}
pairs=${3:-40}
for file in src/app/furwatch bench/bare_window bench/pairtime; do
    [ -x "$build/$file" ] || {
        echo "$0: $build/$file is missing: build the tree first" >&2
        exit 2
    }
done
for tool in valgrind Xvfb openbox xprop dbus-run-session; do
    command -v "$tool" >/dev/null || {
        "$(dirname "$0")/../scripts/deps.sh" bench
        break
    }
done
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")

folder=$(mktemp -d /tmp/furwatch-window-bench.XXXXXX)
xvfb=
openbox=
cleanup() {
    [ -n "$openbox" ] && kill "$openbox" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
# No "pet.dat": the first-run list, the test on loading off, nothing written.
cd "$folder"

export QT_QPA_PLATFORM=offscreen
measure offscreen "$build" "$pairs"
unset QT_QPA_PLATFORM

if [ -e "/tmp/.X11-unix/X$display" ]; then
    echo "$0: display :$display is taken; name a free one" >&2
    exit 1
fi
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
DISPLAY=:$display
export DISPLAY
# openbox is ready once it has set its check window on the root.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ $tries -le 200 ] || {
        echo "$0: Xvfb and openbox did not start" >&2
        exit 1
    }
    [ -z "$openbox" ] && xprop -root >/dev/null 2>&1 && {
        openbox >/dev/null 2>&1 &
        openbox=$!
    }
    sleep 0.1
done
# One session bus for all runs, as on a desktop: without one, the accessibility bridge of the
# first run would launch one through dbus-launch, and the runs would not be alike.
dbus-run-session -- "$script" --measure "Xvfb with openbox" "$build" "$pairs"
