#!/bin/sh
# The desktop program's main window, shown by a window manager, carries the program's icon
# (_NET_WM_ICON) and the class the desktop entry names. Usage: window_icon.sh FURWATCH
# Runs on the display it is given (see under-window-manager.sh).
set -u
program=$1
for tool in xwininfo xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing"
        exit 77
    fi
done
folder=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; wait; rm -rf "$folder"' EXIT
cd "$folder" || exit 1
# A first run in an empty folder: "Untitled", and the window is all there is to see.
"$program" &
pid=$!
window=
tries=0
while [ -z "$window" ]; do
    window=$(xwininfo -name "Furwatch - Untitled" 2>/dev/null | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 $pid 2>/dev/null; then
        echo "the main window did not appear"
        exit 1
    fi
    [ -z "$window" ] && sleep 0.05
done
status=0
# The property starts with the first icon's width and height (xprop draws big icons as
# nothing at all unless asked for the numbers).
icon=$(xprop -id "$window" -len 16 -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON)
case "$icon" in
    "_NET_WM_ICON(CARDINAL)="[1-9]*", "[1-9]*) echo "$icon" ;;
    *) echo "no _NET_WM_ICON on the main window: $icon"; status=1 ;;
esac
class=$(xprop -id "$window" WM_CLASS)
case "$class" in
    *'"furwatch"'*) echo "$class" ;;
    *) echo "unexpected WM_CLASS: $class"; status=1 ;;
esac
exit $status
