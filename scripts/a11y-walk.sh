#!/bin/sh
# The main window, its options page and the edit dialog as a screen reader finds them on the
# AT-SPI bus (scripts/a11y-walk.py): every control without a name and every name two
# controls share. Runs the program of BUILD_DIR on the X display $DISPLAY, in a fresh folder,
# with a session bus and an AT-SPI bus of its own. Needs Debian's python3-pyatspi and
# at-spi2-core.
#
#   DISPLAY=:N scripts/a11y-walk.sh BUILD_DIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
program=$(cd "$1" && pwd)/src/app/furwatch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A first run in a folder of its own: no settings or list of the user's are read or written.
HOME=$work XDG_CONFIG_HOME=$work/config dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$1" &
    app=$!
    status=0
    /usr/bin/python3 "$2" || status=$?
    kill "$app" "$launcher"
    wait
    exit "$status"' sh "$program" "$root/scripts/a11y-walk.py"
