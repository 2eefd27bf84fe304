#!/bin/sh
# Runs a command on a session bus of its own that carries the accessibility bus, as a
# desktop with a screen reader has:   on-accessibility-bus.sh COMMAND [ARGUMENT...]
# Ends with 77 (skipped) when dbus-run-session or the bus launcher is missing.
launcher=/usr/libexec/at-spi-bus-launcher
if [ "${1:-}" != --on-bus ]; then
    if ! command -v dbus-run-session >/dev/null 2>&1 || [ ! -x "$launcher" ]; then
        echo "dbus-run-session or $launcher is missing"
        exit 77
    fi
    exec dbus-run-session -- sh "$0" --on-bus "$@"
fi
shift
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
trap 'kill $bus 2>/dev/null; wait' EXIT
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 $bus 2>/dev/null; then
        echo "the accessibility bus did not start"
        exit 1
    fi
    sleep 0.05
done
# Qt's bridge then speaks on that bus whether a screen reader listens or not.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
