#!/bin/sh
# Installs the build into a scratch prefix and checks the tree a distribution
# would ship: programs, desktop entry, icons, metainfo, man pages, completion,
# licence and changelog, all under the prefix and all valid.
# Usage: check-installed-tree.sh BUILD_DIR VERSION APP_ID WITH_GUI(0|1)
set -eu
build=$1 version=$2 id=$3 gui=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { [ -e "$prefix/$1" ] || fail "$1 is not installed"; }

# bin/ holds the programs and nothing else (no tests, no benchmarks).
expected_bin="orlisk-batch"
[ "$gui" = 1 ] && expected_bin="orlisk orlisk-batch"
actual_bin=$(ls "$prefix/bin" | tr '\n' ' ' | sed 's/ $//')
[ "$actual_bin" = "$expected_bin" ] || fail "bin/ holds '$actual_bin', expected '$expected_bin'"

# Everything stays under bin/ and share/ of the prefix.
stray=$(cd "$scratch" && find . -mindepth 2 -maxdepth 2 | grep -vE '^\./usr/(bin|share)$' || true)
[ -z "$stray" ] || fail "installed outside bin/ and share/: $stray"

"$prefix/bin/orlisk-batch" --version | grep -qx "orlisk-batch $version" ||
    fail "installed orlisk-batch --version does not say $version"

need share/bash-completion/completions/orlisk-batch
need share/doc/orlisk/copyright
need share/doc/orlisk/NEWS
need share/doc/orlisk/changelog.gz
gzip -dc "$prefix/share/doc/orlisk/changelog.gz" | head -1 | grep -q "^orlisk ($version)" ||
    fail "changelog.gz does not start with version $version"

pages="orlisk-batch"
[ "$gui" = 1 ] && pages="orlisk orlisk-batch"
for page in $pages; do
    file=$prefix/share/man/man1/$page.1.gz
    if [ ! -e "$file" ]; then
        fail "man page $page.1.gz is not installed"
        continue
    fi
    gzip -dc "$file" | head -1 | grep -q "\"Orlisk $version\"" || fail "$page.1 does not name version $version"
    for section in FILES "SEE ALSO"; do
        gzip -dc "$file" | grep -q "^\.SH $section" || fail "$page.1 has no $section section"
    done
    gzip -dc "$file" | grep -q 'exiftool (1)' || fail "$page.1 does not refer to exiftool(1)"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "$page.1 renders with warnings: $warnings"
done

if [ "$gui" = 1 ]; then
    desktop=$prefix/share/applications/$id.desktop
    metainfo=$prefix/share/metainfo/$id.metainfo.xml
    need "share/applications/$id.desktop"
    need "share/metainfo/$id.metainfo.xml"
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $id.desktop"
    appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli refuses $id.metainfo.xml"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$prefix/bin/$exec_program" ] || fail "the desktop entry runs '$exec_program', which is not installed"
    grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
    # Claiming folders would make Orlisk the folder viewer wherever no file
    # manager claims them, and opening an output folder would start Orlisk.
    grep '^MimeType=' "$desktop" | grep -q 'inode/' && fail "the desktop entry claims folders"

    need "share/icons/hicolor/scalable/apps/$id.svg"
    need share/orlisk/translations/orlisk_de.qm
    for size in 16 22 24 32 48 64 128 256 512; do
        png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
        if [ ! -e "$png" ]; then
            fail "icon ${size}x${size} is not installed"
            continue
        fi
        actual=$(/usr/bin/identify -format '%wx%h' "$png")
        [ "$actual" = "${size}x${size}" ] || fail "icon ${size}x${size} is $actual"
    done
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed tree is complete"
