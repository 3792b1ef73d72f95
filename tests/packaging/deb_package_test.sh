#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from the build, holds it to lintian (no error),
# checks what it holds and what it depends on, and runs both programs'
# --version from it, unpacked into a temporary root, with no display.
# Usage: deb_package_test.sh CPACK BUILD_DIR SOURCE_DIR LINTIAN
set -u
cpack=$1
build=$2
source=$3
lintian=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

"$cpack" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack"; exit 1; }
deb=$work/out/romwire_1.00_amd64.deb
[ -f "$deb" ] || { ls "$work/out"; fail "no $deb"; exit 1; }

# Errors fail; warnings and information are shown.
"$lintian" --info "$deb" || fail "lintian found errors"

dpkg-deb -x "$deb" "$work/root" || { fail "dpkg-deb -x"; exit 1; }
usr=$work/root/usr
# Each packaged file with the source file it must hold; a .gz holds it
# compressed.
while read -r packaged original; do
    file=$usr/$packaged
    if [ ! -f "$file" ]; then
        fail "not packaged: /usr/$packaged"
    elif [ "${file%.gz}" != "$file" ]; then
        gzip -dc "$file" | cmp -s - "$source/$original" || fail "/usr/$packaged does not unpack to $original"
    else
        cmp -s "$file" "$source/$original" || fail "/usr/$packaged is not a copy of $original"
    fi
done <<LIST
share/applications/romwire.desktop app/romwire.desktop
share/metainfo/romwire.metainfo.xml app/romwire.metainfo.xml
share/man/man1/romwire.1.gz app/romwire.1
share/man/man1/romwire-cli.1.gz cli/romwire-cli.1
share/icons/hicolor/scalable/apps/romwire.svg ui/icons/romwire.svg
share/icons/hicolor/16x16/apps/romwire.png ui/icons/hicolor/16x16/apps/romwire.png
share/icons/hicolor/256x256/apps/romwire.png ui/icons/hicolor/256x256/apps/romwire.png
share/doc/romwire/copyright packaging/copyright
share/doc/romwire/changelog.gz packaging/changelog
LIST

# The dependencies come from the libraries that the binaries link.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6; do
    [[ ", $depends," == *", $library "* ]] || fail "Depends lacks $library: $depends"
done

# Both programs run from the unpacked root and print the same notice below
# their own first line.
for program in romwire romwire-cli; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" \
        "$usr/bin/$program" --version >"$work/$program.version" 2>&1 </dev/null \
        || fail "$program --version: status $?"
    [ "$(head -n 1 "$work/$program.version")" = "$program 1.00" ] \
        || fail "$program --version: $(cat "$work/$program.version")"
done
cmp -s <(tail -n +2 "$work/romwire.version") <(tail -n +2 "$work/romwire-cli.version") \
    || fail "the two programs' notices differ"
grep -q '^License GPL-3.0-or-later: ' "$work/romwire.version" || fail "no licence in: $(cat "$work/romwire.version")"

[ "$failures" -eq 0 ] || { echo "$failures checks of the Debian package failed"; exit 1; }
