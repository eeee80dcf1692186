#!/bin/sh
# Builds the Debian package from a configured, built folder, installs it with
# apt (so its dependencies are resolved as on a user's machine), runs the
# installed orlisk-batch on one sample photo, shows that the desktop knows the
# application, and runs lintian on the package.
# Needs root (or sudo): it installs the package system-wide. CI runs it on a
# fresh machine; on a workstation `apt-get remove orlisk` undoes it.
#   scripts/check-package.sh [BUILD_DIR]
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
APP_ID=io.github.orlisk.Orlisk

echo "== building the package"
rm -f "$BUILD"/orlisk_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD"/orlisk_*.deb)
echo "$deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

echo "== hardening"
# Debian's hardening flags (make build passes dpkg-buildflags): full RELRO,
# a stack protector and fortified libc calls in every program.
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
"$ROOT/scripts/check-hardening.sh" "$unpacked"/usr/bin/*
rm -rf "$unpacked"

echo "== installing it"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "$deb" >/dev/null

echo "== the installed copy"
/usr/bin/orlisk-batch --version
env -u DISPLAY /usr/bin/orlisk --version
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$ROOT/resources/samples" &&
    /usr/bin/orlisk-batch --quiet --setting sample.ors --output "$out" --format jpg \
        --resize longest:800 --copyright Copyright.xml photos/DSCN0010.jpg)
/usr/bin/identify -format '%f: %wx%h %m\n' "$out"/*.jpg
exiftool -s -Copyright "$out"/*.jpg

echo "== what the desktop sees"
ls /usr/share/applications/$APP_ID.desktop /usr/share/metainfo/$APP_ID.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/$APP_ID.svg
# dpkg's desktop-file-utils trigger indexes the entry's MimeType= list.
grep -E "^image/jpeg=.*$APP_ID.desktop" /usr/share/applications/mimeinfo.cache
if command -v gio >/dev/null 2>&1; then
    gio mime image/jpeg 2>/dev/null | sed -n '1,6p' || true
fi

echo "== lintian"
# Every finding is printed; only errors fail the check.
lintian --allow-root --display-info --fail-on error "$deb"
echo "lintian: no errors"
