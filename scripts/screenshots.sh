#!/bin/sh
# Opens every window and editor of the desktop application on virtual
# screens of 1366 x 768 and 1920 x 1080 (Xvfb with the openbox window
# manager, so windows are framed and placed as users see them) and saves a
# picture of the screen for each, with the windows' geometry as wmctrl lists
# it.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUTPUT_DIR]
set -eu

BUILD=${1:-build}
OUT=${2:-screenshots}
APP="$BUILD/src/shell/orlisk"
PHOTOS="$(cd "$(dirname "$0")/.." && pwd)/resources/samples/photos"
for tool in Xvfb openbox xdotool wmctrl import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done
[ -x "$APP" ] || { echo "build the application first: $APP"; exit 1; }
mkdir -p "$OUT"

shoot() { # NAME
  sleep 1.2
  import -window root "$OUT/$SIZE-$1.png"
  wmctrl -lG >"$OUT/$SIZE-$1.txt"
}

close_top() {
  xdotool key Escape
  sleep 0.6
}

# Opens item N (0-based, separators skipped) of the menu with mnemonic KEY.
menu_item() { # KEY N
  xdotool key "alt+$1"
  sleep 0.4
  i=0
  while [ "$i" -lt "$2" ]; do
    xdotool key Down
    i=$((i + 1))
  done
  xdotool key Return
}

for SIZE in 1366x768 1920x1080; do
  DISPLAY_NUMBER=:$((90 + $$ % 9))
  HOME_DIR=$(mktemp -d)
  Xvfb "$DISPLAY_NUMBER" -screen 0 "${SIZE}x24" -nolisten tcp >/dev/null 2>&1 &
  XVFB=$!
  sleep 1
  export DISPLAY="$DISPLAY_NUMBER"
  HOME="$HOME_DIR" openbox >/dev/null 2>&1 &
  WM=$!
  sleep 1
  HOME="$HOME_DIR" QT_QPA_PLATFORM=xcb "$APP" "$PHOTOS"/*.jpg >"$OUT/$SIZE-app.log" 2>&1 &
  APP_PID=$!
  sleep 3
  shoot 01-tips
  close_top
  shoot 02-main

  menu_item w 0; shoot 03-text-editor; close_top
  menu_item w 1; shoot 04-image-editor; close_top
  menu_item w 2; shoot 05-shape-editor; close_top
  menu_item w 3; shoot 06-qr-editor; close_top
  menu_item w 4; shoot 07-filters; close_top
  menu_item w 5; shoot 08-border-and-shadow; close_top
  menu_item w 6; shoot 09-copyright; close_top
  xdotool key ctrl+r; shoot 10-output-options; close_top
  xdotool key ctrl+l; shoot 11-saved-settings; close_top
  menu_item h 1; shoot 12-about; close_top
  xdotool key F11; shoot 13-full-screen; close_top

  # The close button while an editor is open quits the application.
  menu_item w 0
  sleep 1
  MAIN=$(wmctrl -l | awk '$NF == "Orlisk" { print $1; exit }')
  [ -n "$MAIN" ] && wmctrl -i -c "$MAIN"
  sleep 2
  # The watermarks added on the way are not saved.
  if xdotool search --name "Unsaved Watermarks" >/dev/null 2>&1; then
    shoot 14-unsaved-question
    xdotool key alt+d
  fi
  # The application may take a moment to finish its photos and exit.
  waited=0
  while kill -0 "$APP_PID" 2>/dev/null && [ "$waited" -lt 10 ]; do
    sleep 1
    waited=$((waited + 1))
  done
  if kill -0 "$APP_PID" 2>/dev/null; then
    shoot 15-after-close
    echo "$SIZE: the application is still running after its window was closed"
    kill "$APP_PID" 2>/dev/null || true
  fi
  kill "$WM" "$XVFB" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$HOME_DIR"
done
echo "pictures in $OUT"
