#!/bin/sh
# furwatch-cli against its floors, as whole processes: `reminders` on a list of 200 entries
# beside a dynamically linked C++ hello world and beside `remind -q` on the same birthdays with
# 3-day warnings, over interleaved pairs (bench/pairtime.cpp); then how much memory `watch`
# keeps resident (VmRSS of /proc/PID/status once it sleeps), with the time alarm off and on,
# beside `remind -z`. Installs remind with scripts/deps.sh bench when it is missing.
# Usage: bench/cli_bench.sh [BUILD_DIR [PAIRS]]   (defaults: build/bench, 40; a BUILD_DIR not
# yet configured is made a Release build, as the package is)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
case $build in /*) ;; *) build=$PWD/$build ;; esac
pairs=${2:-40}

command -v remind >/dev/null 2>&1 || "$root/scripts/deps.sh" bench
[ -f "$build/build.ninja" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFURWATCH_BUILD_TESTS=OFF \
        >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target furwatch-cli hello_world pairtime \
    >/dev/null
cli=$build/src/cli/furwatch-cli
pairtime=$build/bench/pairtime
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 200 birthdays spread over the year, the same as a CSV for furwatch-cli and as remind's file.
awk 'BEGIN {
    split("31 28 31 30 31 30 31 31 30 31 30 31", length_of, " ")
    split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", name_of, " ")
    print "name,source,status,birth,actual,calc,price,tax_rate" >"list.csv"
    for (i = 0; i < 200; i++) {
        day = int(i * 365 / 200)
        for (month = 1; day >= length_of[month]; month++)
            day -= length_of[month]
        printf "Pet %03d,Shop,Alive,%04d-%02d-%02dT08:00:00.000,1,1,1.50,5.5\n",
            i + 1, 1990 + i % 30, month, day + 1 >"list.csv"
        printf "REM %d %s +3 MSG Pet %03d'"'"'s birthday is %%b.\n",
            day + 1, name_of[month], i + 1 >"list.rem"
    }
}'
"$cli" import list.csv -o list.pet
# No settings: every option off but those given, and the time alarm off.
export XDG_CONFIG_HOME="$work/no-config"
told=$("$cli" reminders --same-day --advance 3 --at '2026-03-10 12:00:00' list.pet | wc -l)
theirs=$(remind -q list.rem 2026-03-10 | grep -c birthday)
echo "On 2026-03-10 furwatch-cli tells $told birthdays of 200, remind $theirs."

"$pairtime" "$pairs" "furwatch-cli reminders / C++ hello world (goal: at most 1.3)" -- \
    "$cli" reminders --same-day --advance 3 --at '2026-03-10 12:00:00' list.pet -- \
    "$build/bench/hello_world"
"$pairtime" "$pairs" "furwatch-cli reminders / remind -q (goal: at most 1.5)" -- \
    "$cli" reminders --same-day --advance 3 --at '2026-03-10 12:00:00' list.pet -- \
    remind -q list.rem 2026-03-10

# VmRSS of a process that has settled: watch once it watches its files and sleeps, remind once
# it sleeps.
resident() {
    pid=$1
    tries=0
    until grep -q '^State:.*S (sleeping)' "/proc/$pid/status" 2>/dev/null &&
        { [ "$2" != watch ] || ls -l "/proc/$pid/fd" 2>/dev/null | grep -q inotify; }; do
        tries=$((tries + 1))
        [ "$tries" -lt 200 ] || { echo "no settled process $pid" >&2; exit 1; }
        sleep 0.05
    done
    sed -n 's/^VmRSS:[[:space:]]*//p' "/proc/$pid/status"
    kill "$pid"
    wait "$pid" || true
}
# A settings record with the time alarm on (byte 258) and nothing else.
{ head -c 258 /dev/zero; printf '\001'; head -c 5 /dev/zero; } >alarm.dat
"$cli" watch list.pet >/dev/null &
echo "furwatch-cli watch, time alarm off (goal: under 5 MB): $(resident $! watch)"
"$cli" watch --settings alarm.dat list.pet >/dev/null &
echo "furwatch-cli watch, time alarm on: $(resident $! watch)"
remind -z1 list.rem >/dev/null &
echo "remind -z: $(resident $! remind)"
