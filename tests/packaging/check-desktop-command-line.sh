#!/bin/sh
# The desktop application answers --help and --version without a display
# and refuses what it cannot use, instead of opening a window.
# Usage: check-desktop-command-line.sh ORLISK VERSION
set -u
program=$1 version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" 2>&1; }

[ "$(run --version)" = "orlisk $version" ] || fail "--version printed '$(run --version)'"
[ "$(run -v)" = "orlisk $version" ] || fail "-v printed '$(run -v)'"
help=$(run --help)
for word in "Usage: orlisk" --exiftool --version PHOTO; do
    case $help in *"$word"*) ;; *) fail "--help does not mention $word" ;; esac
done
output=$(run --exiftool /nonexistent/exiftool photo.jpg)
status=$?
[ $status -eq 2 ] || fail "a missing --exiftool program gave status $status"
case $output in *"/nonexistent/exiftool"*) ;; *) fail "a missing --exiftool program is not named: $output" ;; esac
# Without a display the options are still read first, and then the missing
# display is told instead of an abort.
output=$(run --bogus)
status=$?
[ $status -eq 2 ] || fail "an unknown option without a display gave status $status"
case $output in *"--bogus"*|*"bogus"*) ;; *) fail "an unknown option is not named: $output" ;; esac
output=$(run photo.jpg)
status=$?
[ $status -eq 1 ] || fail "no display gave status $status"
case $output in *"no display"*) ;; *) fail "no display is not told: $output" ;; esac
[ "$(run -style fusion --reverse --version)" = "orlisk $version" ] || fail "Qt's own options are not passed over"
output=$(QT_QPA_PLATFORM=offscreen "$program" --no-such-option 2>&1)
status=$?
[ $status -eq 2 ] || fail "an unknown option gave status $status"

[ "$failures" -eq 0 ] || exit 1
echo "command line answered"
