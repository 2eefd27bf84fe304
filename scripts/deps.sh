#!/bin/sh
# Installs the Debian packages Furwatch needs to build, run and test, if any are missing.
# Usage: scripts/deps.sh run|test|check   (check: what the CI checks need on top of test)
set -eu

packages="g++ cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins fonts-dejavu-core fonts-liberation"
case "${1:-run}" in
    test) packages="$packages libgtest-dev libgmock-dev libbenchmark-dev" ;;
    check) packages="$packages libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy" ;;
esac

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
