#!/bin/sh
# Fails when a source file differs from what clang-format makes of it.
# Usage: scripts/check-format.sh [FOLDER]...   (default: src tests bench)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ $# -gt 0 ] || set -- src tests bench
files=$(find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ -n "$files" ] || exit 0
# shellcheck disable=SC2086
clang-format --dry-run -Werror $files
echo "check-format: $(echo "$files" | wc -l) files formatted"
