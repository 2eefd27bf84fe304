#!/bin/sh
# Runs a test program on an X server of its own with a window manager:
#   under-window-manager.sh [DISPLAY] PROGRAM [ARGUMENT...]
# An empty DISPLAY lets Xvfb take the first free one. Ends with 77 (skipped) when Xvfb or
# openbox is missing.
display=$1
shift
for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing"
        exit 77
    fi
done

numberfile=$(mktemp)
manager=
server=
trap 'kill $manager $server 2>/dev/null; wait; rm -f "$numberfile"' EXIT
if [ -n "$display" ]; then
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    socket=/tmp/.X11-unix/X${display#:}
else
    # Xvfb writes the display number it took once it is ready for clients.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
    server=$!
    socket=
fi
tries=0
while :; do
    if [ -z "$display" ] && [ -s "$numberfile" ]; then
        display=:$(head -n 1 "$numberfile")
        socket=/tmp/.X11-unix/X${display#:}
    fi
    [ -n "$socket" ] && [ -S "$socket" ] && break
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 $server 2>/dev/null; then
        echo "Xvfb did not start"
        exit 1
    fi
    sleep 0.05
done
DISPLAY=$display openbox >/dev/null 2>&1 &
manager=$!
# libxkbcommon-x11 hands strndup buffers that hold no NUL, which AddressSanitizer's strict
# string checks take for an overflow; programs on the X server go without those checks only.
# The libraries under Qt's X11 and D-Bus support keep no frame pointers, so a report of a
# leak made in them would name no caller; unwound in full, it names what scripts/lsan.supp
# knows it by.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0:fast_unwind_on_malloc=0"
fi
# The program waits for the window manager itself.
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
