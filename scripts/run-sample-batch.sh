#!/bin/sh
# The main job: watermarks the bundled sample photos with the bundled sample
# setting and prints the folder the results went to.
#   scripts/run-sample-batch.sh [BUILD_DIR] [OUTPUT_DIR]
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
OUT=${2:-$BUILD/sample-output}
case $OUT in /*) ;; *) OUT=$(pwd)/$OUT ;; esac
PROGRAM=$BUILD/src/cli/orlisk-batch
SAMPLES=$ROOT/resources/samples

if [ ! -x "$PROGRAM" ]; then
  echo "run-sample-batch: $PROGRAM is not built (run 'make build' first)" >&2
  exit 2
fi

rm -rf "$OUT"
mkdir -p "$OUT"
# The setting names its logo relative to the samples folder.
cd "$SAMPLES"
status=0
"$PROGRAM" --setting sample.ors --output "$OUT" --format jpg --quality 90 \
  --resize longest:1600 --dont-enlarge --rename '[O]-watermarked' \
  --metadata no-gps --copyright Copyright.xml photos || status=$?

echo
echo "Watermarked photos: $OUT"
ls -1 "$OUT"
# What a reader of the photos sees: the QR code's text and the copyright tags.
first=$(ls -1 "$OUT"/*.jpg 2>/dev/null | head -n 1)
if [ -n "$first" ]; then
  echo
  if command -v zbarimg >/dev/null 2>&1; then
    echo "QR code in $(basename "$first"): $(zbarimg -q --raw "$first" 2>/dev/null || echo unreadable)"
  fi
  if command -v exiftool >/dev/null 2>&1; then
    exiftool -s -Artist -Copyright -XMP-xmpRights:UsageTerms -GPSPosition "$first"
  fi
fi
exit $status
