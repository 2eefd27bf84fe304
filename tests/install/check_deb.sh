#!/bin/sh
# Builds the Debian package from the build with CPack into a scratch folder and reads its
# control fields and file list back.
# Usage: check_deb.sh CPACK BUILD_DIR VERSION
set -eu
cpack=$1
build=$2
version=$3
id=org.furwatch.Furwatch

. "$(dirname "$0")/common.sh"
need_tools dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file gzip tar
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    exit 1
fi
deb=$scratch/furwatch_${version}_amd64.deb
if [ ! -f "$deb" ]; then
    echo "FAIL: no $(basename "$deb"); CPack made: $(ls "$scratch")"
    exit 1
fi

field() {
    dpkg-deb --field "$deb" "$1"
}

[ "$(field Package)" = furwatch ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
# A name and an address, as Debian's policy asks; the one that signs the changelog.
maintainer=$(field Maintainer)
printf '%s\n' "$maintainer" | grep -qE '^[^<>]*[^<> ] <[^<>@ ]+@[^<>@ ]+\.[^<>@ ]+>$' ||
    fail "Maintainer is '$maintainer', not a name and an address"
[ -n "$(field Section)" ] || fail "no Section"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
# From dpkg-shlibdeps: the C library, Qt's widgets, the bus library of the notification
# helper and libical of the calendar module; by hand: what is loaded at run time, and the packages whose triggers enter the menu
# entry and the file type in their databases.
for package in libc6 libqt6widgets6 libqt6dbus6 'libical[0-9a-z]*' qt6-qpa-plugins fonts-liberation fonts-dejavu-core \
    desktop-file-utils shared-mime-info; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -qE "^ *$package( |\$)" ||
        fail "Depends lacks $package: $depends"
done

# The files: the programs, the desktop files, and nothing outside /usr.
dpkg-deb --contents "$deb" | awk '{ print $NF }' >"$scratch/files"
for f in usr/bin/furwatch usr/bin/furwatch-cli usr/libexec/furwatch/furwatch-notify \
    usr/libexec/furwatch/furwatch-locale.so usr/libexec/furwatch/furwatch-calendar.so \
    usr/share/applications/$id.desktop \
    usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/icons/hicolor/16x16/apps/$id.png \
    usr/share/icons/hicolor/256x256/apps/$id.png \
    usr/share/mime/packages/$id.xml \
    usr/share/metainfo/$id.metainfo.xml \
    usr/share/man/man1/furwatch.1.gz usr/share/man/man1/furwatch-cli.1.gz \
    usr/share/doc/furwatch/README.md usr/share/doc/furwatch/LICENSE \
    usr/share/doc/furwatch/copyright usr/share/doc/furwatch/changelog.gz; do
    grep -qxF "./$f" "$scratch/files" || fail "the package lacks /$f"
done
# The print module, loaded by the first print.
grep -qE '^\./usr/lib/([^/]+/)?furwatch/plugins/libfurwatch-print\.so$' "$scratch/files" ||
    fail "the package lacks the print module libfurwatch-print.so"
stray=$(grep -vE '^\./(usr/.*)?$' "$scratch/files" || true)
[ -z "$stray" ] || fail "the package has files outside /usr: $stray"

# Debian's own triggers update the menu and MIME databases: no maintainer scripts.
dpkg-deb --control "$deb" "$scratch/control"
for member in "$scratch/control"/*; do
    case ${member##*/} in
    control | md5sums) ;;
    *) fail "the package has the maintainer script ${member##*/}" ;;
    esac
done

# The changelog's newest entry is signed by the package's maintainer.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/furwatch/changelog.gz \
    >"$scratch/changelog.gz" 2>/dev/null || true
if gzip -dc "$scratch/changelog.gz" >"$scratch/changelog" 2>/dev/null; then
    signer=$(dpkg-parsechangelog -l "$scratch/changelog" -S Maintainer 2>&1 || true)
    [ "$signer" = "$maintainer" ] ||
        fail "the changelog is signed by '$signer', the package's Maintainer is '$maintainer'"
fi

# Debian's policy checker, where it is installed: no error.
if command -v lintian >/dev/null 2>&1; then
    status=0
    lintian --no-cfg "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
    errors=$(grep '^E: ' "$scratch/lintian.log" || true)
    [ -z "$errors" ] || fail "lintian reports errors:
$errors"
    [ -n "$errors" ] || [ "$status" -eq 0 ] ||
        fail "lintian failed (exit $status): $(cat "$scratch/lintian.log")"
else
    echo "NOTE: lintian is missing, the policy check is left out (scripts/deps.sh test installs it)"
fi

finish "$(basename "$deb") is complete"
