#!/bin/sh
# Runs a test program on an X server of its own with a window manager:
#   under-window-manager.sh DISPLAY PROGRAM [ARGUMENT...]
# Ends with 77 (skipped) when no display is given or Xvfb or openbox is missing.
display=$1
shift
if [ -z "$display" ]; then
    echo "no X display given for the tests under a window manager (FURWATCH_TEST_X_DISPLAY)"
    exit 77
fi
for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing"
        exit 77
    fi
done

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
manager=
trap 'kill $manager $server 2>/dev/null; wait' EXIT
socket=/tmp/.X11-unix/X${display#:}
tries=0
while [ ! -S "$socket" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 $server 2>/dev/null; then
        echo "Xvfb did not start on $display"
        exit 1
    fi
    sleep 0.05
done
DISPLAY=$display openbox >/dev/null 2>&1 &
manager=$!
# The program waits for the window manager itself.
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
