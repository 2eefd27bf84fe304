#!/bin/sh
# Builds Furwatch and starts it in the caller's current folder, where "pet.dat" lives.
# Arguments are passed on ("test", "hide").
set -eu
root=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display: set DISPLAY or WAYLAND_DISPLAY (or QT_QPA_PLATFORM=offscreen)" >&2
    exit 1
fi
"$root/scripts/deps.sh" run
"$root/scripts/build.sh" "$root/build/run" -DFURWATCH_BUILD_TESTS=OFF -DFURWATCH_BUILD_BENCH=OFF >&2
exec "$root/build/run/src/app/furwatch" "$@"
