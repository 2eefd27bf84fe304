#!/bin/sh
# Installs the Debian packages Furwatch needs to build, run and test, if any are missing.
# Usage: scripts/deps.sh run|test|package|fuzz|check|bench|orca   (check: what the CI checks
# need on top of test; bench: what the bench scripts measure with and compare against, on top
# of test; orca: what scripts/orca-transcript.sh needs on top of test)
set -eu

packages="g++ cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins libical-dev fonts-dejavu-core fonts-liberation"
# The icons are drawn at build time.
packages="$packages librsvg2-bin"
mode=${1:-run}
# Windows are centred with the frame the X11 window manager reports before showing them.
packages="$packages libxcb1-dev"
# The Debian package: dpkg-shlibdeps finds its library dependencies.
case "$mode" in test | package | check | bench) packages="$packages dpkg-dev file" ;; esac
# The package's check against Debian's policy (scripts/package.sh, the install.deb test).
case "$mode" in test | package | check | bench) packages="$packages lintian" ;; esac
case "$mode" in test | check | bench | orca)
    packages="$packages libgtest-dev libgmock-dev libbenchmark-dev strace dbus-daemon systemd"
    # The checks of the installed tree.
    packages="$packages desktop-file-utils appstream shared-mime-info groff-base man-db"
    # Window placement under a real X server and window manager.
    packages="$packages xvfb openbox x11-utils"
    # What assistive tools are told, through the accessibility bus.
    packages="$packages at-spi2-core"
    # The screenshots: keys and clicks, the pictures and their comparison, a frozen clock.
    packages="$packages xdotool imagemagick libfaketime"
    # The printed list is read back from its PDF file.
    packages="$packages poppler-utils"
    # A second reader of the calendar, besides libical.
    packages="$packages python3-icalendar"
    ;;
esac
# The other birthday reminder of the command-line comparison, and the instruction counter of
# the window's.
if [ "$mode" = bench ]; then
    packages="$packages remind valgrind"
fi
if [ "$mode" = check ]; then
    packages="$packages clang-format clang-tidy"
fi
# A screen reader on its own bus, its speech into a null sound device.
if [ "$mode" = orca ]; then
    packages="$packages orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng"
    packages="$packages python3-pyatspi"
fi
if [ "$mode" = fuzz ]; then
    packages="$packages clang libclang-rt-14-dev"
fi

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *" installed") ;;
        *) missing="$missing $p" ;;
    esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing" >&2
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
if ! $sudo apt-get install -y -q --no-install-recommends $missing >&2; then
    $sudo apt-get update -q >&2
    $sudo apt-get install -y -q --no-install-recommends $missing >&2
fi
