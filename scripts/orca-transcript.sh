#!/bin/bash
# What the Orca screen reader says, key by key, when the program is used with the keyboard:
# a Tab round of the main window, a row read in the grid, the totals in flat review, a Tab
# round of the "Reminder Options" page and one of the edit dialog.
#
#   scripts/orca-transcript.sh BUILD_DIR TRANSCRIPT
#
# Runs Xvfb and openbox on display $ORCA_DISPLAY (default :75), a session bus of its own,
# the accessibility bus, speech-dispatcher with espeak-ng into ALSA's null device, Orca with
# its debug log, and the program on a list of three entries. After each key it waits until
# Orca's log has been quiet for a while, then writes the key and what Orca spoke for it
# (the log's "SPEECH OUTPUT" lines) into TRANSCRIPT; the whole log is kept beside it as
# TRANSCRIPT.debug. Installs what it needs through scripts/deps.sh orca.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)

# The rest runs on a session bus of its own, which ends with the script.
if [ "${1:-}" != --on-bus ]; then
    [ $# -eq 2 ] || {
        echo "usage: $0 BUILD_DIR TRANSCRIPT" >&2
        exit 2
    }
    "$root/scripts/deps.sh" orca
    exec dbus-run-session -- bash ${ORCA_TRACE:+-x} "$0" --on-bus "$@"
fi
shift
build=$(cd "$1" && pwd)
transcript=$(realpath -m "$2")
display=${ORCA_DISPLAY:-75}
display=":${display#:}"
binary=$build/src/app/furwatch
cli=$build/src/cli/furwatch-cli
for program in "$binary" "$cli"; do
    [ -x "$program" ] || {
        echo "$0: $program is missing; build first" >&2
        exit 1
    }
done

work=$(mktemp -d /tmp/furwatch-orca.XXXXXX)
pids=()
cleanup() {
    # The last started ends first: the program before the reader, the server last.
    local k
    for ((k = ${#pids[@]} - 1; k >= 0; k--)); do
        kill "${pids[k]}" 2>/dev/null || true
        wait "${pids[k]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# shellcheck source=scripts/wait-for.sh
. "$root/scripts/wait-for.sh"

mkdir -p "$work/home" "$work/runtime" "$work/config" "$work/data" "$work/list"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data DISPLAY=$display LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
unset WAYLAND_DISPLAY SESSION_MANAGER

# --- The display -------------------------------------------------------------------------

if [ -e "/tmp/.X${display#:}-lock" ]; then
    echo "$0: display $display is in use" >&2
    exit 1
fi
Xvfb "$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
server_ready() { xdpyinfo >/dev/null 2>&1; }
wait_for "Xvfb does not answer on $display" server_ready
cat >"$work/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy><center>yes</center></placement>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
</openbox_config>
EOF
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for "openbox does not start" \
    sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
# The pointer in a corner that no window covers: nothing hovers.
xdotool mousemove 1023 767

# --- The accessibility bus and the speech ------------------------------------------------

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
a11y_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}
wait_for "the accessibility bus does not start" a11y_bus

# Sound into ALSA's null device: nothing needs a sound card.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
mkdir -p "$work/speechd" "$XDG_RUNTIME_DIR/speech-dispatcher"
cp -r /etc/speech-dispatcher/. "$work/speechd/"
cat >>"$work/speechd/speechd.conf" <<'EOF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DisableAutoSpawn
EOF
speech-dispatcher -s -t 0 -C "$work/speechd" -L "$work" \
    -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" >"$work/speechd.log" 2>&1 &
pids+=($!)
wait_for "speech-dispatcher does not start" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"

# --- The program on three entries --------------------------------------------------------

cat >"$work/list.csv" <<'EOF'
name,source,status,birth,actual,calc,price,tax_rate
Kittens,Farm,Alive,2024-04-02 09:30:00,4,3,1.99,5.5
Goldfish,Aqua World,Dead,2025-03-20 11:45:10,12,10,0.99,8
Rex,Happy Tails,Gone,2021-03-08 18:20:45,1,1,320.00,10
EOF
"$cli" import "$work/list.csv" -o "$work/list/shop.pet"
# The settings record: the list's name as a short text, then both day windows and the
# switches (the alarm and the reminder test at start off, so that no box opens).
{
    name=shop.pet
    printf '%b' "\\0$(printf %03o ${#name})"
    printf '%s' "$name"
    head -c $((255 - ${#name})) /dev/zero
    printf '\003\002\000\000\000\000\000\000'
} >"$work/list/pet.dat"

# --- Orca --------------------------------------------------------------------------------

# Orca writes its log through a buffer unless the file is a terminal: on a terminal of
# script's, each line reaches the log as it is written.
log=$work/orca.debug
: >"$log"
script -qfec "orca --replace --debug-file=/dev/stdout" "$log" </dev/null >/dev/null 2>&1 &
pids+=($!)
wait_for "Orca does not start" grep -q "SPEECH OUTPUT" "$log"

# Orca's speech, quiet for 1.5 s and at least 1 s after the key: what the key made it say
# has all been said. (The log itself never rests: the clock changes a label every second.)
spoken_lines() { grep -ac "SPEECH OUTPUT: " "$log" || true; }
settled() {
    local count now since start
    count=$(spoken_lines)
    start=$(date +%s%3N)
    since=$start
    while :; do
        sleep 0.25
        now=$(spoken_lines)
        if [ "$now" != "$count" ]; then
            count=$now
            since=$(date +%s%3N)
        elif [ $(($(date +%s%3N) - since)) -ge 1500 ] && [ $(($(date +%s%3N) - start)) -ge 1000 ]; then
            return 0
        fi
    done
}

# What Orca spoke since byte $1 of its log, one line each.
spoken_since() {
    tail -c +$(($1 + 1)) "$log" | tr -d '\r' | grep -a "SPEECH OUTPUT: " |
        sed 's/^.*SPEECH OUTPUT: /    /; s/ *{.established.: [A-Za-z]*}\]*$//; s/\[$//'
}

# key LABEL XDOTOOL-KEY...: presses the keys and writes what was said.
key() {
    local label=$1 from
    shift
    settled
    from=$(stat -c %s "$log")
    xdotool key --delay 120 "$@"
    settled
    {
        echo "$label"
        spoken_since "$from"
    } >&3
}

window_of() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1; }
wait_window() { wait_for "no window \"$1\" appeared" sh -c "xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1"; }

(cd "$work/list" && exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    QT_ACCESSIBILITY=1 "$binary") >"$work/app.log" 2>&1 &
pids+=($!)
main_title="Furwatch - shop\\.pet"
wait_window "$main_title"
main=$(window_of "$main_title")
xdotool windowactivate --sync "$main" 2>/dev/null || true

exec 3>"$transcript"
settled
echo "(start)" >&3
spoken_since 0 >&3

echo "== main window: Tab round" >&3
for k in $(seq 8); do key "Tab $k" Tab; done
echo "== grid: a row down and back" >&3
key "Tab" Tab
key "Down" Down
key "Up" Up
echo "== flat review, line by line" >&3
key "KP_Subtract (flat review)" KP_Subtract
for k in $(seq 5); do key "KP_9 (next line) $k" KP_9; done
key "KP_Subtract (flat review off)" KP_Subtract

echo "== options page" >&3
settled
from=$(stat -c %s "$log")
# The notebook changes pages by a click on a tab caption.
xdotool mousemove --window "$main" 125 12 click 1
xdotool mousemove 1023 767
settled
{
    echo "(click on the options tab)"
    spoken_since "$from"
} >&3
for k in $(seq 9); do key "Tab $k" Tab; done

echo "== edit dialog" >&3
xdotool mousemove --window "$main" 40 12 click 1
xdotool mousemove 1023 767
key "Alt+E" alt+e
wait_window "Edit Pet"
for k in $(seq 12); do key "Tab $k" Tab; done
key "Escape" Escape

cp "$log" "$transcript.debug"
echo "transcript in $transcript"
