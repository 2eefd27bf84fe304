#!/bin/sh
# Installs the build into a scratch DESTDIR with the prefix /usr and checks what a system
# would get: every file at its path, and each file clean under the tool that reads it.
# Usage: check_tree.sh CMAKE BUILD_DIR VERSION
set -eu
cmake=$1
build=$2
version=$3
id=org.furwatch.Furwatch

. "$(dirname "$0")/common.sh"
need_tools desktop-file-validate appstreamcli update-mime-database groff man gzip \
    dpkg-parsechangelog
root=$scratch/root
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$scratch/install.log"
usr=$root/usr

# Every file at its path, and nothing outside /usr.
for f in bin/furwatch bin/furwatch-cli libexec/furwatch/furwatch-notify; do
    [ -x "$usr/$f" ] || fail "$f is not installed as a program"
done
# furwatch-cli's modules: shared objects, read and not run.
for f in furwatch-locale.so furwatch-calendar.so; do
    module=$usr/libexec/furwatch/$f
    if [ ! -f "$module" ]; then
        fail "libexec/furwatch/$f is not installed"
    elif [ -x "$module" ]; then
        fail "libexec/furwatch/$f is executable"
    fi
done
for f in share/applications/$id.desktop \
    share/icons/hicolor/scalable/apps/$id.svg \
    share/mime/packages/$id.xml \
    share/metainfo/$id.metainfo.xml \
    share/man/man1/furwatch.1.gz share/man/man1/furwatch-cli.1.gz \
    share/doc/furwatch/README.md share/doc/furwatch/LICENSE \
    share/doc/furwatch/copyright share/doc/furwatch/changelog.gz; do
    [ -f "$usr/$f" ] || fail "$f is not installed"
done
# The user units, under the prefix given at install time and naming the program there.
for unit in furwatch-reminders.service furwatch-reminders.timer furwatch-watch.service; do
    [ -f "$usr/lib/systemd/user/$unit" ] || fail "lib/systemd/user/$unit is not installed"
done
for unit in furwatch-reminders.service furwatch-watch.service; do
    grep -q '^ExecStart=/usr/bin/furwatch-cli ' "$usr/lib/systemd/user/$unit" ||
        fail "$unit does not run /usr/bin/furwatch-cli"
done
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside /usr: $outside"

# The command line links neither Qt nor libical nor libdbus: its notification helper and its
# modules load them. It finds those of its own tree: a bus that cannot be reached is said by
# the helper, a missing helper otherwise; a missing module fails the command.
linked=$(ldd "$usr/bin/furwatch-cli" | grep -oE 'lib(Qt6[A-Za-z]*|ical|dbus-1)\.so[.0-9]*' || true)
[ -z "$linked" ] || fail "bin/furwatch-cli links" $linked
# The window loads Qt's print support only with its print module, at the first print.
if ldd "$usr/bin/furwatch" | grep -q 'libQt6PrintSupport'; then
    fail "bin/furwatch links QtPrintSupport"
fi
set -- "$usr"/lib/furwatch/plugins/libfurwatch-print.so "$usr"/lib/*/furwatch/plugins/libfurwatch-print.so
found=""
for module; do [ -f "$module" ] && found=$module; done
[ -n "$found" ] || fail "the print module libfurwatch-print.so is not installed"
printf 'name,source,status,birth,actual,calc,price,tax_rate\nRex,Shop,Alive,1990-03-10T08:00:00.000,1,1,1.50,5.5\n' \
    >"$scratch/rex.csv"
"$usr/bin/furwatch-cli" import "$scratch/rex.csv" -o "$scratch/rex.pet" >"$scratch/import.log" 2>&1 ||
    fail "furwatch-cli import: $(cat "$scratch/import.log")"
DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/no-bus "$usr/bin/furwatch-cli" reminders --same-day \
    --notify --at '2026-03-10 12:00:00' "$scratch/rex.pet" >"$scratch/notify.out" 2>"$scratch/notify.err" ||
    fail "furwatch-cli reminders --notify failed: $(cat "$scratch/notify.err")"
[ "$(cat "$scratch/notify.err")" = "furwatch-cli: no session bus, so the messages are printed" ] ||
    fail "the installed furwatch-cli does not run its notification helper: $(cat "$scratch/notify.err")"
for command in list calendar; do
    LD_DEBUG=libs "$usr/bin/furwatch-cli" $command "$scratch/rex.pet" >"$scratch/$command.out" \
        2>"$scratch/$command.err" || fail "furwatch-cli $command: $(grep furwatch-cli "$scratch/$command.err")"
    grep -q "calling init: $usr/libexec/furwatch/furwatch-" "$scratch/$command.err" ||
        fail "furwatch-cli $command does not load the module of its own tree"
done

# The menu entry.
desktop=$usr/share/applications/$id.desktop
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" >"$scratch/desktop.log" 2>&1 ||
        fail "desktop-file-validate: $(cat "$scratch/desktop.log")"
    [ -s "$scratch/desktop.log" ] && fail "desktop-file-validate says: $(cat "$scratch/desktop.log")"
    for line in "Name=Furwatch" "GenericName=Pet Shop Stock List" \
        "Exec=furwatch --user-settings %f" "Icon=$id" "Categories=Office;" \
        "MimeType=application/x-furwatch-list;" "StartupWMClass=furwatch"; do
        grep -qxF "$line" "$desktop" || fail "the desktop entry lacks the line '$line'"
    done
    for key in Comment Keywords; do
        grep -q "^$key=." "$desktop" || fail "the desktop entry has no $key"
    done
fi

# The AppStream data: valid, and its newest release is this version.
metainfo=$usr/share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
        fail "appstreamcli validate: $(cat "$scratch/appstream.log")"
    newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
    [ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', not $version"
fi

# The file type: a database built from this tree alone maps *.pet to the type.
if [ -f "$usr/share/mime/packages/$id.xml" ]; then
    mkdir -p "$scratch/mime/packages"
    cp "$usr/share/mime/packages/$id.xml" "$scratch/mime/packages/"
    update-mime-database "$scratch/mime" >"$scratch/mime.log" 2>&1 ||
        fail "update-mime-database: $(cat "$scratch/mime.log")"
    grep -qE '^[0-9]+:application/x-furwatch-list:\*\.pet$' "$scratch/mime/globs2" ||
        fail "globs2 does not map *.pet to application/x-furwatch-list"
    grep -q 'application/x-furwatch-list' "$scratch/mime/magic" 2>/dev/null &&
        fail "the list type has a magic rule, but the format has no magic number"
fi

# Compressed as Debian wants it, and the same bytes from every build: at the highest level,
# with neither the file's name nor a time in the header.
for f in share/man/man1/furwatch.1.gz share/man/man1/furwatch-cli.1.gz \
    share/doc/furwatch/changelog.gz; do
    [ -f "$usr/$f" ] || continue
    gzip -t "$usr/$f" 2>/dev/null || fail "$f is not a gzip file"
    # The header's bytes 3 to 8: flags, time (4 bytes), extra flags (2 for the slowest level).
    header=$(od -An -tu1 -j3 -N6 "$usr/$f" | tr -s ' ' | sed 's/^ //; s/ $//')
    case $header in
    "0 0 0 0 0 2") ;;
    *) fail "$f was not made with gzip -9n (header bytes 3 to 8: $header)" ;;
    esac
done

# The copyright file, in Debian's machine-readable form: the licence of LICENSE, word for word.
copyright=$usr/share/doc/furwatch/copyright
license=$usr/share/doc/furwatch/LICENSE
if [ -f "$copyright" ] && [ -f "$license" ]; then
    head -n 1 "$copyright" |
        grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file does not name the machine-readable format in its first line"
    holder=$(sed -n 's/^Copyright (c) //p' "$license")
    for line in "Upstream-Name: Furwatch" "Files: *" "Copyright: $holder" "License: Expat"; do
        grep -qxF "$line" "$copyright" || fail "the copyright file lacks the line '$line'"
    done
    # The licence text: the lines after "License: Expat", each indented by one blank, with
    # "." for an empty line; in LICENSE, everything after the copyright line.
    sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed '1d; /^$/d; s/^ //; s/^\.$//' \
        >"$scratch/copyright.text"
    sed '1,/^Copyright (c) /d' "$license" | sed '1{/^$/d}' >"$scratch/license.text"
    cmp -s "$scratch/copyright.text" "$scratch/license.text" ||
        fail "the copyright file's licence text differs from LICENSE:
$(diff "$scratch/license.text" "$scratch/copyright.text")"
fi

# The changelog: Debian's format, its newest entry of this version.
changelog=$usr/share/doc/furwatch/changelog.gz
if [ -f "$changelog" ] && gzip -dc "$changelog" >"$scratch/changelog" 2>/dev/null; then
    if dpkg-parsechangelog -l "$scratch/changelog" >"$scratch/changelog.fields" 2>&1; then
        source=$(sed -n 's/^Source: //p' "$scratch/changelog.fields")
        newest=$(sed -n 's/^Version: //p' "$scratch/changelog.fields")
        [ "$source" = furwatch ] || fail "the changelog is of '$source', not furwatch"
        [ "$newest" = "$version" ] || fail "the changelog's newest version is '$newest', not $version"
    else
        fail "dpkg-parsechangelog cannot read the changelog: $(cat "$scratch/changelog.fields")"
    fi
fi

# The man pages: render without a warning, carry this version, and name every option and
# command that the programs know.
for page in furwatch furwatch-cli; do
    installed=$usr/share/man/man1/$page.1.gz
    [ -f "$installed" ] || continue
    file=$scratch/$page.1
    gzip -dc "$installed" >"$file" 2>/dev/null || continue
    warnings=$(groff -ww -z -man "$file" 2>&1) || fail "groff failed on $page.1"
    [ -z "$warnings" ] || fail "groff warns on $page.1: $warnings"
    MANWIDTH=80 MANPAGER=cat man -l "$installed" >"$scratch/$page.txt" 2>"$scratch/$page.err" ||
        fail "man -l failed on $page.1"
    [ -s "$scratch/$page.err" ] && fail "man -l warns on $page.1: $(cat "$scratch/$page.err")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES; do
        grep -qx "$section" "$scratch/$page.txt" || fail "$page.1 has no section $section"
    done
    grep -q "^\.TH .* \"Furwatch $version\"" "$file" || fail "$page.1 is not of version $version"
done
if [ -f "$scratch/furwatch-cli.txt" ]; then
    usage=$("$usr/bin/furwatch-cli" --help)
    words=$(printf '%s\n' "$usage" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
    words="$words --version --user-settings"
    words="$words $(printf '%s\n' "$usage" | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p')"
    for word in $words; do
        grep -qF -- "$word" "$scratch/furwatch-cli.txt" || fail "furwatch-cli.1 does not name $word"
    done
fi
if [ -f "$scratch/furwatch.txt" ]; then
    # The options and the window's keys that the usage lists, which needs no display.
    usage=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/furwatch" --help)
    words=$(printf '%s\n' "$usage" | grep -oE -- '--[a-z][a-z-]*|(Ctrl|Alt|Shift)(\+[A-Za-z0-9]+)+' |
        sort -u)
    for word in $words test hide -h Enter pet.dat '*.pet'; do
        grep -qF -- "$word" "$scratch/furwatch.txt" || fail "furwatch.1 does not name $word"
    done
fi

# The bitmaps: PNGs of the size their folder names.
png_size() {
    # Width and height are the big-endian words at bytes 16 and 20 of the IHDR chunk.
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
for size in 16 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
    if [ ! -f "$png" ]; then
        fail "the $size px icon is not installed"
        continue
    fi
    signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || fail "the $size px icon is not a PNG"
    actual=$(png_size "$png")
    [ "$actual" = "${size}x$size" ] || fail "the $size px icon is $actual"
done

finish "the installed tree is complete and clean"
