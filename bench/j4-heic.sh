#!/usr/bin/env bash
# J4: 24 phone-size HEIC photos (12 MP) with the J1 text watermark, written as
# JPEG, timed for orlisk-batch next to ImageMagick and libvips (both read HEIF
# through libheif), each peer run as the reference benchmark runs it: one
# process per photo, all cores at once. Prints the median seconds, photos per
# second and how many times faster ours is.
#
#   bench/j4-heic.sh [BUILD_DIR]
#
# The photos are the reference 12 MP JPEGs (the p12 set) encoded by heif-enc
# into $BENCH_DATA/h12/h12_NN.heic once. The reference batch.sh names each
# output after its input, so the peers are handed the same files through
# links named .jpg (every tool here reads a photo by its content): their
# outputs are JPEGs, as ours are.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
PROGRAM=$BUILD/src/cli/orlisk-batch
[[ -x $PROGRAM ]] || { echo "j4-heic: build $PROGRAM first" >&2; exit 2; }
REF=${BENCH_REF:-$ROOT/../shared/bench}
[[ -f $REF/lib.sh ]] || REF=/work/shared/bench
[[ -f $REF/lib.sh ]] || { echo "j4-heic: no reference benchmark at $REF" >&2; exit 2; }
# shellcheck source=/dev/null
source "$REF/lib.sh" # DATA, OUT, JOBS, OUT_Q
RUNS=${RUNS:-3}
for tool in hyperfine heif-enc "$IM_CONVERT" "$VIPS"; do
  command -v "$tool" >/dev/null || { echo "j4-heic: $tool is missing" >&2; exit 2; }
done
[[ -s $DATA/p12.list ]] || "$REF/make-data.sh"

heic=$DATA/h12
links=$DATA/h12-links
mkdir -p "$heic" "$links"
if [[ ! -s $DATA/h12.list ]]; then
  # Phone quality; x265 runs one encode per core.
  cut -d' ' -f1 "$DATA/p12.list" |
    xargs -P "$JOBS" -I{} sh -c 'n=$(basename "{}" .jpg); n=h${n#p}; \
      [ -s "$0/$n.heic" ] || heif-enc -q 80 "{}" -o "$0/$n.heic" >/dev/null' "$heic"
  : >"$DATA/h12.list.tmp"
  while read -r path w h; do
    n=$(basename "$path" .jpg)
    n=h${n#p}
    ln -sf "$heic/$n.heic" "$links/$n.jpg"
    echo "$links/$n.jpg $w $h" >>"$DATA/h12.list.tmp"
  done <"$DATA/p12.list"
  mv "$DATA/h12.list.tmp" "$DATA/h12.list"
fi

WORK=$OUT/orlisk-j4
RES=$OUT/orlisk-j4-results
mkdir -p "$WORK" "$RES"
cp "$ROOT"/bench/settings/j1.ors "$WORK/"

median() {
  python3 -c 'import json,sys; print("%.3f" % json.load(open(sys.argv[1]))["results"][0]["median"])' "$1"
}
timed() { # id command outdir -> median seconds
  hyperfine --runs "$RUNS" --style none --prepare "rm -rf $3" --export-json "$RES/$1.json" \
    -n "$1" "$2" >/dev/null 2>"$RES/$1.err" || { echo "j4-heic: $1 failed, see $RES/$1.err" >&2; exit 1; }
  median "$RES/$1.json"
}
cpu() { # hyperfine json -> mean user + system seconds, a steadier figure than
  # the wall clock on a busy machine
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f" % (r["user"] + r["system"]))' "$1"
}
ratio() { python3 -c "import sys; a,b=map(float,sys.argv[1:]); print('%.2f' % (a/b))" "$1" "$2"; }

n=$(wc -l <"$DATA/h12.list")
out=$OUT/run/ours-j4
ours=$(timed ours.j4 "cd $WORK && $PROGRAM --quiet -s $WORK/j1.ors -f jpg -q $OUT_Q -o $out $heic" "$out")
written=$(find "$out" -name '*.jpg' | wc -l)
first=$(find "$out" -name '*.jpg' | sort | head -1)
size=$("$VIPSHEADER" -f width "$first")x$("$VIPSHEADER" -f height "$first")
rm -rf "$out"
peers=""
for tool in im vips; do
  pout=$OUT/run/peer-$tool-j4
  t=$(timed "$tool.j4" "$REF/batch.sh $tool j1 h12 par $pout" "$pout")
  rm -rf "$pout"
  peers+="$tool $t (x$(ratio "$t" "$ours"), cpu $(cpu "$RES/$tool.j4.json") s)  "
done
printf '%-4s %-4s %8s %9s %7s  %s\n' set job "ours s" "photos/s" "cpu s" \
  "peers: s (x = how many times faster ours is)"
printf '%-4s %-4s %8s %9s %7s  %s\n' h12 j4 "$ours" \
  "$(python3 -c "print('%.1f' % ($n / $ours))")" "$(cpu "$RES/ours.j4.json")" "$peers"
echo "J4: $n HEIC photos of 12 MP to JPEG q$OUT_Q; ours wrote $written JPEGs of $size"
