#!/bin/bash
# Screenshots of every window state that a change of the window code must leave alone:
# the three notebook pages, the edit dialog, and one box of each kind. The same build run
# twice gives the same pixels; compare two sets with scripts/compare-shots.sh. The test
# "shots" compares a set with the pictures in tests/shots.
#
#   scripts/screenshots.sh BUILD_DIR OUT_DIR
#   scripts/screenshots.sh --update BUILD_DIR
#
# Runs its own Xvfb and openbox on display $SHOTS_DISPLAY (a free one when unset), with the
# clock frozen by libfaketime, a fixed list and settings file, fonts limited to two
# families and a window manager configuration of its own, so nothing of the desktop it
# runs on shows. Each state is reached by keys and clicks, as a user would reach it.
# Writes OUT_DIR/{list,options,blank,edit,message,error,warning}.png and
# OUT_DIR/environment.txt, and fails when two of the seven pictures are the same, since
# each shows a state of its own. Exits 77 when a tool it needs is missing (scripts/deps.sh
# test installs them all).
#
# --update takes the shots twice, checks that both runs agree pixel for pixel, and writes
# the second set into tests/shots, for a change of the look to commit with its reason.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
shot_names="list options blank edit message error warning"

usage() {
    echo "usage: $0 BUILD_DIR OUT_DIR" >&2
    echo "       $0 --update BUILD_DIR" >&2
    exit 2
}

if [ "${1:-}" = --update ]; then
    [ $# -eq 2 ] || usage
    runs=$(mktemp -d /tmp/furwatch-shots-update.XXXXXX)
    trap 'rm -rf "$runs"' EXIT
    "$0" "$2" "$runs/first"
    "$0" "$2" "$runs/second"
    if ! "$root/scripts/compare-shots.sh" "$runs/first" "$runs/second"; then
        echo "$0: two runs took different pictures; tests/shots is left as it was" >&2
        exit 1
    fi
    for name in $shot_names; do
        cp "$runs/second/$name.png" "$root/tests/shots/$name.png"
    done
    # The build folder differs from one clone to the next and says nothing of the pixels.
    grep -v '^binary:' "$runs/second/environment.txt" >"$root/tests/shots/environment.txt"
    echo "baselines in $root/tests/shots: commit them with the reason for the new look"
    exit 0
fi

[ $# -eq 2 ] || usage
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
frozen_time="2026-03-10 14:30:00"

binary=
for candidate in "$build/src/app/furwatch" "$build/furwatch" "$build/bin/furwatch"; do
    if [ -x "$candidate" ]; then
        binary=$candidate
        break
    fi
done
if [ -z "$binary" ]; then
    binary=$(find "$build" -type f -name furwatch -perm -u+x 2>/dev/null | head -n 1)
fi
if [ -z "$binary" ]; then
    echo "$0: no furwatch binary under $build" >&2
    exit 1
fi

# 77: what test runners take for a skipped test.
for tool in Xvfb openbox xdotool xdpyinfo xprop import compare convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool is missing (apt-get install xvfb openbox xdotool x11-utils libfaketime imagemagick)" >&2
        exit 77
    fi
done

# libfaketime itself rather than the faketime wrapper: the wrapper stays as a parent that
# does not pass a kill on, and it leaves its shared memory behind.
libfaketime=
for candidate in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    if [ -e "$candidate" ]; then
        libfaketime=$candidate
        break
    fi
done
if [ -z "$libfaketime" ]; then
    echo "$0: libfaketime is missing (apt-get install libfaketime)" >&2
    exit 77
fi

work=$(mktemp -d /tmp/furwatch-shots.XXXXXX)
xvfb_pid=
wm_pid=
app_pid=
app_log=

end_app() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
        # libfaketime gives each process shared memory named after it and frees it only
        # at a normal exit.
        rm -f "/dev/shm/faketime_shm_$app_pid" "/dev/shm/sem.faketime_sem_$app_pid"
        app_pid=
    fi
}

stop_app() {
    end_app
    # A sanitizer build reports and goes on (or ends) in its log only.
    if grep -q 'Sanitizer\|runtime error:' "$app_log"; then
        app_failed "the program reported a fault"
        return 1
    fi
    # The next shot must find an empty screen.
    wait_for "windows are left on the screen" screen_empty
}

cleanup() {
    end_app
    # Each waited for, so that the display is free again once the script has ended.
    for pid in $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# --- Fixed surroundings ------------------------------------------------------------------

# Only the two font families the windows ask for (Sans Serif and Arial), each under one
# name, so that a font installed later changes no pixel.
fontdirs=
for dir in /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation; do
    [ -d "$dir" ] && fontdirs="$fontdirs<dir>$dir</dir>"
done
mkdir -p "$work/fontcache"
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  $fontdirs
  <cachedir>$work/fontcache</cachedir>
  <alias binding="same"><family>Sans Serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Sans</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Arial</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
EOF

# A window manager of fixed looks and habits: new windows get the focus, Alt+F4 closes.
cat >"$work/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse><underMouse>no</underMouse></focus>
  <placement><policy>Smart</policy><center>yes</center><monitor>Primary</monitor></placement>
  <theme>
    <name>Clearlooks</name>
    <titleLayout>NLIMC</titleLayout>
    <keepBorder>yes</keepBorder>
    <animateIconify>no</animateIconify>
    <font place="ActiveWindow"><name>DejaVu Sans</name><size>9</size><weight>Bold</weight><slant>Normal</slant></font>
    <font place="InactiveWindow"><name>DejaVu Sans</name><size>9</size><weight>Bold</weight><slant>Normal</slant></font>
  </theme>
  <desktops><number>1</number><firstdesk>1</firstdesk><popupTime>0</popupTime></desktops>
  <margins><top>0</top><bottom>0</bottom><left>0</left><right>0</right></margins>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse><dragThreshold>1</dragThreshold></mouse>
</openbox_config>
EOF

mkdir -p "$work/home" "$work/runtime" "$work/config" "$work/data"
chmod 700 "$work/runtime"

# A display named in SHOTS_DISPLAY (with or without its colon), or the first free one,
# which Xvfb writes once it is ready for clients.
if [ -n "${SHOTS_DISPLAY:-}" ]; then
    display=":${SHOTS_DISPLAY#:}"
    if [ -e "/tmp/.X${display#:}-lock" ]; then
        echo "$0: display $display is in use" >&2
        exit 1
    fi
    Xvfb "$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
else
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 600); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        echo "$0: Xvfb took no display" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    display=":$(head -n 1 "$work/display")"
fi

# Everything from a clean environment: no desktop's theme, style, scale or locale leaks in.
base_env=(
    env -i
    PATH="/usr/local/bin:/usr/bin:/bin"
    HOME="$work/home"
    XDG_RUNTIME_DIR="$work/runtime"
    XDG_CONFIG_HOME="$work/config"
    XDG_DATA_HOME="$work/data"
    XDG_CACHE_HOME="$work/home/.cache"
    FONTCONFIG_FILE="$work/fonts.conf"
    DISPLAY="$display"
    LANG=C.UTF-8
    LC_ALL=C.UTF-8
    TZ=UTC
)
# An absolute FAKETIME stops the wall clock at that moment; the monotonic clock stays real,
# so Qt's timers still run and the clock labels show one time on every run.
app_env=(
    "${base_env[@]}"
    QT_QPA_PLATFORM=xcb
    QT_QPA_PLATFORMTHEME=generic
    QT_ENABLE_HIGHDPI_SCALING=0
    QT_SCALE_FACTOR=1
    QT_FONT_DPI=96
    QT_ACCESSIBILITY=0
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0
    NO_AT_BRIDGE=1
    LD_PRELOAD="$libfaketime"
    FAKETIME="$frozen_time"
    FAKETIME_DONT_FAKE_MONOTONIC=1
    NO_FAKE_STAT=1
    # A sanitizer build keeps its options. libfaketime is loaded before the sanitizer's
    # runtime, and libxkbcommon-x11 hands on strings without a NUL that the strict string
    # checks take for an overflow.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:strict_string_checks=0"
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}"
)

x() { "${base_env[@]}" "$@"; }

# shellcheck source=scripts/wait-for.sh
. "$root/scripts/wait-for.sh"

server_ready() {
    kill -0 "$xvfb_pid" 2>/dev/null || return 0 # the log says why
    x xdpyinfo >/dev/null 2>&1
}
wait_for "Xvfb does not answer on $display" server_ready
if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    cat "$work/xvfb.log" >&2
    exit 1
fi

x openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
wm_pid=$!
manager_ready() { x xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "openbox does not start" manager_ready

# The pointer stays in a corner that no window covers: nothing hovers, the readout keeps "0:0".
park_pointer() { x xdotool mousemove 1023 767; }
park_pointer

# --- Fixed data --------------------------------------------------------------------------

byte() { printf '%b' "\\0$(printf %03o "$1")"; }
le16() {
    local v=$1
    [ "$v" -lt 0 ] && v=$((v + 65536))
    byte $((v & 255))
    byte $((v >> 8))
}
hexbytes() { for h in $1; do byte $((0x$h)); done; }
short_text() {
    byte ${#1}
    printf '%s' "$1"
    head -c $((255 - ${#1})) /dev/zero
}
# name, source, status byte, birth date (little-endian double, hex), actual, calc, price
# in cents, tax rate in tenths of a percent
record() {
    short_text "$1"
    short_text "$2"
    byte "$3"
    hexbytes "$4"
    le16 "$5"
    le16 "$6"
    le16 "$7"
    le16 "$8"
}
# list file name, days before, days after, time alarm, skip dead, test on loading,
# advance, belated, same day
settings() {
    short_text "$1"
    shift
    for b in "$@"; do byte "$b"; done
}

write_shop_list() {
    {
        # 10 March 2024 09:15:00: its birthday is the frozen today.
        record "Biscuit" "Wuffle's Pets" 0 "55 55 55 c5 16 8d 26 41" 1 1 2500 55
        # 20 March 2025 11:45:10
        record "Goldfish" "Aqua World" 0 "48 d6 b9 fa 04 90 26 41" 12 10 199 80
        # 1 July 2019 14:05:30
        record "Polly" "Bird Barn" 1 "f5 49 9f 2c b3 7f 26 41" 1 1 4999 55
        # 30 November 2023 07:00:00
        record "Hamsters" "Wuffle's Pets" 2 "55 55 55 95 4c 8c 26 41" 3 2 850 60
        # 8 March 2021 18:20:45, a status byte none of the three
        record "Rex" "Happy Tails" 7 "0b b6 60 87 83 84 26 41" 1 1 32000 1000
    } >"$1/shop.pet"
}

# A folder of its own for each run of the program, so nothing one run writes reaches the next.
# Names are relative, so the title reads the same wherever the folder is.
prepare() {
    local dir="$work/run-$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    write_shop_list "$dir"
    case $1 in
    error)
        head -c 1000 "$dir/shop.pet" >"$dir/broken.pet" # one record and a partial one
        settings "broken.pet" 3 2 0 1 0 1 0 1 >"$dir/pet.dat"
        ;;
    *)
        settings "shop.pet" 3 2 0 1 0 1 0 1 >"$dir/pet.dat"
        ;;
    esac
    echo "$dir"
}

# --- Driving the program -----------------------------------------------------------------

start_app() {
    local dir
    dir=$(prepare "$1")
    (cd "$dir" && exec "${app_env[@]}" "$binary") >"$work/app-$1.log" 2>&1 &
    app_pid=$!
    app_log="$work/app-$1.log"
}

app_failed() {
    echo "$0: $1" >&2
    cat "$app_log" >&2 || true
    return 1
}

# The id of the visible window whose whole title is $1, once it is there.
wait_window() {
    local id
    for _ in $(seq 600); do
        id=$(x xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    app_failed "no window \"$1\" appeared"
}

window_gone() { [ -z "$(x xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }
screen_empty() { [ -z "$(x xdotool search --onlyvisible --name . 2>/dev/null)" ]; }

# Keys go to the window that holds the focus when the server takes them, so the window they
# are meant for must hold it first.
has_focus() { [ "$(x xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
wait_focus() { wait_for "window $1 never got the focus" has_focus "$1"; }

keys() { x xdotool key --delay 80 "$@"; }

# The notebook changes pages by a click on a tab (it takes no keys for that). The places,
# from the main window's top-left corner, are those of the tab captions; should the look
# move a tab away, the pages show one picture twice and the run fails.
options_tab="125 12"
blank_tab="229 12"
click_tab() {
    # shellcheck disable=SC2086
    x xdotool mousemove --window "$1" $2 click 1
    park_pointer
}

grab() { x import -window root "$1"; }
same_picture() { [ "$(x compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
now_ms() { date +%s%3N; }

# The screen once it has stopped changing: the first clock tick has come, the window
# manager has drawn its frames, no caret or animation is left. The screen must hold still
# for longer than a clock tick and a blink of a caret. With a second name, the screen must
# first leave the picture of that name behind: the action that leads to this state has
# taken effect.
capture() {
    local name=$1 before=${2:-} a="$work/a.png" b="$work/b.png" deadline since
    deadline=$(($(now_ms) + 60000))
    if [ -n "$before" ]; then
        grab "$a"
        while same_picture "$a" "$out/$before.png"; do
            if [ "$(now_ms)" -gt "$deadline" ]; then
                echo "$0: the screen for $name still shows $before" >&2
                return 1
            fi
            sleep 0.1
            grab "$a"
        done
    else
        grab "$a"
    fi
    since=$(now_ms)
    while :; do
        sleep 0.2
        grab "$b"
        if ! same_picture "$a" "$b"; then
            mv "$b" "$a"
            since=$(now_ms)
        elif [ $(($(now_ms) - since)) -ge 1500 ]; then
            break
        fi
        if [ "$(now_ms)" -gt "$deadline" ]; then
            echo "$0: the screen for $name never settled" >&2
            return 1
        fi
    done
    x convert "$b" -strip "$out/$name.png"
    echo "$name: captured"
}

main_title="Furwatch - shop\\.pet"

# Starts the program on the fixed list and waits until its main window is shown and holds
# the focus; main_window is its id.
main_window=
start_main() {
    start_app "$1"
    main_window=$(wait_window "$main_title")
    x xdotool windowactivate --sync "$main_window" 2>/dev/null || true
    wait_focus "$main_window"
}

shot_pages() {
    start_main pages
    capture list
    click_tab "$main_window" "$options_tab"
    capture options list
    click_tab "$main_window" "$blank_tab"
    capture blank options
    stop_app
}

shot_edit() {
    start_main edit
    keys alt+e
    wait_window "Edit Pet" >/dev/null
    capture edit
    stop_app
}

shot_message() {
    start_main message
    keys alt+t
    wait_window "$(basename "$binary")" >/dev/null
    capture message
    stop_app
}

shot_error() {
    start_app error
    wait_window "Furwatch" >/dev/null
    capture error
    stop_app
}

shot_warning() {
    local editor
    start_main warning
    # Change the first entry's name through the editor, then close the window.
    keys alt+e
    editor=$(wait_window "Edit Pet")
    wait_focus "$editor"
    keys Tab End
    x xdotool type --delay 80 "ie"
    keys Return
    wait_for "the editor stays open" window_gone "Edit Pet"
    wait_focus "$main_window"
    keys alt+F4
    wait_window "Warning" >/dev/null
    capture warning
    stop_app
}

# Each picture shows a state of its own; two equal ones mean that a step reached no new
# state (a click beside its tab, a key that went to the wrong window).
check_distinct() {
    local names i j a b status=0
    read -r -a names <<<"$shot_names"
    for ((i = 0; i < ${#names[@]}; ++i)); do
        for ((j = i + 1; j < ${#names[@]}; ++j)); do
            a=${names[i]}
            b=${names[j]}
            if same_picture "$out/$a.png" "$out/$b.png"; then
                echo "$0: $a.png and $b.png are the same picture" >&2
                status=1
            fi
        done
    done
    return $status
}

{
    echo "binary: $binary"
    echo "frozen time: $frozen_time"
    echo "qt: $(ldd "$binary" | grep -o 'libQt6Widgets[^ ]* => [^ ]*' || true)"
    echo "openbox: $(openbox --version | head -n 1)"
    echo "xvfb: $(dpkg-query -W -f '${Version}' xvfb 2>/dev/null || true)"
    # What draws the pixels: a new version of one explains a difference.
    echo "packages: $(dpkg-query -W -f '${Package}=${Version}\n' libqt6gui6 libqt6widgets6 \
        fonts-dejavu-core fonts-liberation libfreetype6 libfontconfig1 libharfbuzz0b \
        2>/dev/null | paste -s -d ' ' || true)"
    echo "fonts: $(FONTCONFIG_FILE="$work/fonts.conf" fc-list : file | sort | md5sum | cut -c1-32)"
    echo "icon themes: $(find /usr/share/icons -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ')"
} >"$out/environment.txt"

shot_pages
shot_edit
shot_message
shot_error
shot_warning
check_distinct
echo "screenshots in $out"
