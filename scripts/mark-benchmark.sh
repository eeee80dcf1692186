#!/usr/bin/env bash
# Measures the invisible mark: outputs of orlisk-batch --mark are attacked with
# ImageMagick and read back with --detect; prints the share of exact reads per
# attack, the false reads on unmarked photos attacked the same ways, a table
# of busy camera photos at 1600 pixels by attack, the PSNR of marked against
# unmarked outputs, the cost of --mark on the J1 job, and
# the time to read a 24 MP photo on one core.
#
#   scripts/mark-benchmark.sh [BUILD_DIR]
#
# Environment:
#   BENCH_DATA  the reference benchmark photos (default /tmp/bench-data; its
#               p24/ holds 6000 x 4000 photos); without them the 24 MP rows
#               are skipped
#   P24         how many 24 MP photos to mark and attack (default 6)
#   UNMARKED24  how many further 24 MP photos to attack unmarked (default 12)
#   OUT         scratch folder (default /tmp/mark-bench)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
PROGRAM=$BUILD/src/cli/orlisk-batch
[[ -x $PROGRAM ]] || { echo "mark-benchmark: build $PROGRAM first" >&2; exit 2; }
CONVERT=/usr/bin/convert
DATA=${BENCH_DATA:-/tmp/bench-data}
P24=${P24:-6}
OUT=${OUT:-/tmp/mark-bench}
TEXT=Ph-2026
SETTING=$ROOT/bench/settings/j1.ors
PHOTOS=/work/shared/photos

rm -rf "$OUT" && mkdir -p "$OUT/in" "$OUT/small"
# Camera and phone photos of 1 to 24 MP.
cp "$ROOT/resources/samples/photos/canon_hdr_NO.jpg" "$ROOT/tests/fixtures/photos/nokia_1280.jpg" "$OUT/in/"
for heif in "$PHOTOS"/heic/*; do
  [[ -f $heif ]] && command -v heif-convert >/dev/null &&
    heif-convert -q 92 "$heif" "$OUT/in/$(basename "${heif%.*}").jpg" >/dev/null 2>&1 || true
done
if [[ -d $DATA/p24 ]]; then
  ls "$DATA"/p24/*.jpg | head -n "$P24" | while read -r p; do cp "$p" "$OUT/in/"; done
fi
# Smaller camera photos and further 24 MP ones, used unmarked only.
find "$PHOTOS" -name '*.jpg' ! -path '*/invalid/*' -exec cp {} "$OUT/small/" \;
if [[ -d $DATA/p24 ]]; then
  ls "$DATA"/p24/*.jpg | tail -n +"$((P24 + 1))" | head -n "${UNMARKED24:-12}" |
    while read -r p; do cp "$p" "$OUT/small/"; done
fi

echo "photos: $(ls "$OUT/in" | wc -l) marked (1 to 24 MP), $(ls "$OUT/small" | wc -l) small unmarked"
"$PROGRAM" --quiet -s "$SETTING" -f jpg -q 90 --mark "$TEXT" -o "$OUT/marked" "$OUT/in" >/dev/null
"$PROGRAM" --quiet -s "$SETTING" -f jpg -q 90 -o "$OUT/plain" "$OUT/in" >/dev/null

attack() { # name -> ImageMagick operators
  case $1 in
    none) echo "" ;;
    q50) echo "-quality 50" ;;
    half) echo "-resize 50%" ;;
    crop) echo "-gravity SouthEast -crop 90%x90%+0+0 +repage" ;;
    half-q70) echo "-resize 50% -quality 70" ;;
  esac
}
ATTACKS="none q50 half crop half-q70"

printf '%-9s %12s %14s\n' attack "exact reads" "false reads"
total_false=0
total_unmarked=0
for a in $ATTACKS; do
  for set in marked plain small; do
    src=$OUT/$set
    [[ $set == small ]] && src=$OUT/small
    dst=$OUT/attacked/$a/$set
    mkdir -p "$dst"
    for f in "$src"/*.jpg; do
      # shellcheck disable=SC2046
      "$CONVERT" "$f" $(attack "$a") "$dst/$(basename "$f")"
    done
  done
  marked_n=$(ls "$OUT/attacked/$a/marked" | wc -l)
  exact=$("$PROGRAM" --detect "$OUT/attacked/$a/marked" 2>/dev/null | awk -F'\t' -v t="$TEXT" '$2 == t' | wc -l || true)
  unmarked_n=$(( $(ls "$OUT/attacked/$a/plain" | wc -l) + $(ls "$OUT/attacked/$a/small" | wc -l) ))
  false_n=$("$PROGRAM" --detect "$OUT/attacked/$a/plain" "$OUT/attacked/$a/small" 2>/dev/null | awk -F'\t' '$2 != "-"' | wc -l || true)
  total_false=$((total_false + false_n))
  total_unmarked=$((total_unmarked + unmarked_n))
  printf '%-9s %5d/%-3d %3d%% %7d/%-4d\n' "$a" "$exact" "$marked_n" $((100 * exact / marked_n)) "$false_n" "$unmarked_n"
done
echo "false reads: $total_false of $total_unmarked unmarked cases"

# Camera photos reduced or enlarged to 1600 pixels under the sample setting's
# text, logo and QR code: few tiles, many of them partly covered.
mkdir -p "$OUT/cam"
cp "$PHOTOS"/cameras/*.jpg "$ROOT/resources/samples/photos/DSCN0010.jpg" "$OUT/cam/"
(cd "$ROOT/resources/samples" &&
  "$PROGRAM" --quiet -s sample.ors -f jpg -q 90 --resize longest:1600 --mark "$TEXT" \
    -o "$OUT/cam-marked" "$OUT/cam" >/dev/null 2>&1 || true)
cam_exact=0
cam_n=0
for a in $ATTACKS; do
  dst=$OUT/attacked/$a/cam
  mkdir -p "$dst"
  for f in "$OUT"/cam-marked/*.jpg; do
    # shellcheck disable=SC2046
    "$CONVERT" "$f" $(attack "$a") "$dst/$(basename "$f")"
  done
done
# One row per photo, one column per attack: busy photos fail in some columns
# only, which a total hides.
printf '%-24s' photo
for a in $ATTACKS; do printf ' %-8s' "$a"; done
echo
for f in "$OUT"/cam-marked/*.jpg; do
  name=$(basename "$f")
  printf '%-24s' "${name%.jpg}"
  for a in $ATTACKS; do
    read_text=$("$PROGRAM" --detect "$OUT/attacked/$a/cam/$name" 2>/dev/null | cut -f2 || true)
    cam_n=$((cam_n + 1))
    if [[ $read_text == "$TEXT" ]]; then
      cam_exact=$((cam_exact + 1))
      printf ' %-8s' read
    else
      printf ' %-8s' "${read_text:--}"
    fi
  done
  echo
done
echo "camera photos at 1600 px with the sample setting: $cam_exact/$cam_n exact reads over all attacks"

# PSNR of marked against unmarked, lossless outputs.
"$PROGRAM" --quiet -s "$SETTING" -f png --mark "$TEXT" -o "$OUT/marked-png" "$OUT/in" >/dev/null
"$PROGRAM" --quiet -s "$SETTING" -f png -o "$OUT/plain-png" "$OUT/in" >/dev/null
for f in "$OUT"/marked-png/*.png; do
  printf 'PSNR %-28s %s dB\n' "$(basename "$f")" \
    "$(/usr/bin/compare -metric PSNR "$f" "$OUT/plain-png/$(basename "$f")" null: 2>&1 || true)"
done

if [[ -d $DATA/p24 ]]; then
  seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s.%N); python3 -c "print('%.2f' % ($e - $s))"; }
  # User CPU and wall time of one J1 run, "user wall".
  j1() { local out=$1; shift; rm -rf "$out"
    /usr/bin/time -f '%U %e' -o "$OUT/j1-time" "$PROGRAM" --quiet -s "$SETTING" -f jpg -q 90 "$@" \
      -o "$out" "$DATA/p24" >/dev/null 2>&1 || true
    cat "$OUT/j1-time"; }
  # The machine may be shared: the runs alternate, and the least of three counts.
  plain_runs=() marked_runs=()
  for _ in 1 2 3; do
    plain_runs+=("$(j1 "$OUT/j1-plain")")
    marked_runs+=("$(j1 "$OUT/j1-marked" --mark "$TEXT")")
  done
  rm -rf "$OUT/j1-plain"
  python3 - "$(ls "$DATA"/p24/*.jpg | wc -l)" "${plain_runs[@]}" -- "${marked_runs[@]}" <<'PY'
import sys
count, rest = sys.argv[1], sys.argv[2:]
cut = rest.index('--')
runs = lambda items: [tuple(map(float, r.split())) for r in items]
plain, marked = runs(rest[:cut]), runs(rest[cut + 1:])
user = (min(r[0] for r in plain), min(r[0] for r in marked))
wall = (min(r[1] for r in plain), min(r[1] for r in marked))
print(f"J1 on {count} photos of 24 MP, least of 3: user CPU {user[0]:.2f} s, with --mark "
      f"{user[1]:.2f} s (+{100 * (user[1] - user[0]) / user[0]:.0f} %); wall {wall[0]:.2f} s, "
      f"with --mark {wall[1]:.2f} s (+{100 * (wall[1] - wall[0]) / wall[0]:.0f} %)")
PY
  one=$(ls "$OUT"/j1-marked/*.jpg | head -n 1)
  echo "reading one 24 MP photo on one core: $(seconds taskset -c 0 "$PROGRAM" --detect "$one") s" \
    "(program start included; read: $(taskset -c 0 "$PROGRAM" --detect "$one" | cut -f2))"
  rm -rf "$OUT/j1-marked"
fi
