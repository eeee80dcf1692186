#!/usr/bin/env bash
# Times orlisk-batch on the jobs of the reference watermark benchmark (J1 text,
# J2 text + logo + resize, J3 tiled text), next to ImageMagick, GraphicsMagick
# and libvips doing the same jobs on the same inputs in the same sitting, and
# prints photos per second, the ratio to each peer and to the decode+encode
# floor, and peak memory, including a 200-photo batch against a 24-photo one.
#
#   scripts/run-benchmarks.sh [BUILD_DIR]
#
# Environment:
#   BENCH_REF  the reference benchmark folder (default: ../shared/bench beside
#              the repository, else /work/shared/bench)
#   SETS       photo sets, "p24" and/or "p12" (default p24)
#   JOBS_RUN   jobs to time (default "j1 j2 j3")
#   RUNS       hyperfine runs per batch, median reported (default 3)
#   PEERS      1: rerun the peers now (default); 0: take their figures from the
#              reference results.csv (measured earlier, so ratios are rougher)
#   BIG        photos in the memory-growth batch (default 200; 0 skips it)
# Inputs come from the reference make-data.sh ($BENCH_DATA, default
# /tmp/bench-data); outputs go to $BENCH_OUT (default /tmp/bench-out).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
PROGRAM=$BUILD/src/cli/orlisk-batch
[[ -x $PROGRAM ]] || { echo "run-benchmarks: build $PROGRAM first (make build)" >&2; exit 2; }

REF=${BENCH_REF:-$ROOT/../shared/bench}
[[ -f $REF/lib.sh ]] || REF=/work/shared/bench
[[ -f $REF/lib.sh ]] || { echo "run-benchmarks: no reference benchmark at $REF" >&2; exit 2; }
# shellcheck source=/dev/null
source "$REF/lib.sh" # DATA, OUT, JOBS
SETS=${SETS:-p24}
JOBS_RUN=${JOBS_RUN:-j1 j2 j3}
RUNS=${RUNS:-3}
PEERS=${PEERS:-1}
BIG=${BIG:-200}

for tool in hyperfine python3; do
  command -v "$tool" >/dev/null || { echo "run-benchmarks: $tool is missing" >&2; exit 2; }
done
if [[ $PEERS == 1 ]]; then
  for tool in "$IM_CONVERT" "$GM" "$VIPS" /usr/bin/cjpeg; do
    [[ -x $tool ]] || { echo "run-benchmarks: $tool is missing (PEERS=0 uses stored figures)" >&2; exit 2; }
  done
fi
[[ -s $DATA/p24.list && -s $DATA/p12.list ]] || "$REF/make-data.sh"

# The settings (bench/settings) are the jobs as watermark settings. The
# text's box includes its descent, so a bottom padding of -8 puts the ink,
# as the jobs define it, about 40 px above the bottom edge. The settings
# name their logo "logo.png", relative to the folder they run in.
WORK=$OUT/orlisk
RES=$OUT/orlisk-results
mkdir -p "$WORK" "$RES"
cp "$ROOT"/bench/settings/*.ors "$DATA/logo.png" "$WORK/"

ours_cmd() { # job set outdir [inputs folder]
  local extra=""
  [[ $1 == j2 ]] && extra="--resize longest:$LONG_SIDE"
  echo "cd $WORK && $PROGRAM --quiet -s $WORK/$1.ors -f jpg -q $OUT_Q $extra -o $3 ${4:-$DATA/$2}"
}

median() { # hyperfine json -> median seconds
  python3 -c 'import json,sys; print("%.3f" % json.load(open(sys.argv[1]))["results"][0]["median"])' "$1"
}

timed() { # id command outdir -> median seconds (printed), json in $RES
  hyperfine --runs "$RUNS" --style none --prepare "rm -rf $3" --export-json "$RES/$1.json" \
    -n "$1" "$2" >/dev/null 2>"$RES/$1.err" || { echo "run-benchmarks: $1 failed, see $RES/$1.err" >&2; exit 1; }
  median "$RES/$1.json"
}

peak_mb() { # command -> peak RSS of the largest process of its tree, MB
  python3 - "$1" <<'PY'
import resource, subprocess, sys
subprocess.run(["sh", "-c", sys.argv[1]], check=True, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)
PY
}

stored() { # set job tool mode -> median seconds from the reference results
  awk -F, -v s="$1" -v j="$2" -v t="$3" -v m="$4" \
    '$1==s && $2==j && $3==t && $4==m {print $5; exit}' "$REF/results.csv"
}

peer_time() { # set job tool -> seconds (mode a: one process per photo, JOBS at once)
  local set=$1 job=$2 tool=$3
  if [[ $PEERS == 1 ]]; then
    timed "$tool.$job.$set" "$REF/batch.sh $tool $job $set par $OUT/run/peer-$tool-$job-$set" \
      "$OUT/run/peer-$tool-$job-$set"
  else
    stored "$set" "$job" "$tool" par
  fi
}

ratio() { python3 -c "import sys; a,b=map(float,sys.argv[1:]); print('%.2f' % (a/b) if b>0 else '-')" "$1" "$2"; }
rate() { python3 -c "import sys; n,t=float(sys.argv[1]),float(sys.argv[2]); print('%.1f' % (n/t))" "$1" "$2"; }

echo "orlisk-batch benchmark, $(date -u '+%F %T') UTC, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "peers: $([[ $PEERS == 1 ]] && echo "rerun now, mode a ($JOBS processes)" || echo "stored figures from $REF/results.csv")"
echo

for set in $SETS; do
  n=$(wc -l < "$DATA/$set.list")
  verified=""
  # The decode+encode floors. This machine's speed drifts within minutes, so
  # with live peers each job's floor is timed right next to it (below).
  floors() {
    if [[ $PEERS == 1 ]]; then
      floor_copy_cjpeg=$(peer_time "$set" copy cjpeg)
      floor_copy_vips=$(peer_time "$set" copy vips)
      floor_shrink=$(peer_time "$set" shrink vipsthumb)
    else
      floor_copy_cjpeg=$(stored "$set" copy cjpeg par)
      floor_copy_vips=$(stored "$set" copy vips par)
      floor_shrink=$(stored "$set" shrink vipsthumb par)
    fi
    floor_copy=$(python3 -c "import sys; print(min(map(float, sys.argv[1:])))" "$floor_copy_cjpeg" "$floor_copy_vips")
  }
  [[ $PEERS == 1 ]] || floors
  printf '%-4s %-4s %8s %9s %8s %8s  %s\n' set job "ours s" "photos/s" "peak MB" "x floor" "peers: s (x = how many times faster ours is)"
  for job in $JOBS_RUN; do
    out=$OUT/run/ours-$job-$set
    ours=$(timed "ours.$job.$set" "$(ours_cmd "$job" "$set" "$out")" "$out")
    rm -rf "$out"
    [[ $PEERS == 1 ]] && floors
    mem=$(peak_mb "$(ours_cmd "$job" "$set" "$out")")
    # The reference checks of the outputs: count, sizes, EXIF, where the marks are.
    if "$REF/verify.sh" ours "$job" "$set" "$out" >"$RES/verify.$job.$set" 2>&1 &&
      ! grep -q FAIL "$RES/verify.$job.$set"; then
      verified+="$job.$set ok  "
    else
      verified+="$job.$set FAILED (see $RES/verify.$job.$set)  "
    fi
    rm -rf "$out"
    floor=$floor_copy
    [[ $job == j2 ]] && floor=$floor_shrink
    peers=""
    tools="im gm vips"
    [[ $set == p24 ]] && tools="im imx gm vips" # imx: ImageMagick with its memory caps raised
    for tool in $tools; do
      t=$(peer_time "$set" "$job" "$tool")
      [[ -n $t ]] && peers+="$tool $t (x$(ratio "$t" "$ours"))  "
    done
    printf '%-4s %-4s %8s %9s %8s %8s  %s\n' "$set" "$job" "$ours" "$(rate "$n" "$ours")" "$mem" \
      "$(ratio "$ours" "$floor")" "$peers"
  done
  echo "outputs checked by the reference verify.sh: $verified"
  echo "floor$([[ $PEERS == 1 ]] && echo " (the last job's)"): decode+encode $floor_copy s" \
    "(cjpeg $floor_copy_cjpeg, vips copy $floor_copy_vips);" \
    "decode+resize+encode $floor_shrink s (vipsthumbnail)"
  echo
done

if [[ $BIG -gt 0 ]]; then
  # The same photos again and again under other names: memory must not grow
  # with the length of the batch.
  big=$OUT/orlisk-big
  rm -rf "$big" && mkdir -p "$big"
  i=0
  while [[ $i -lt $BIG ]]; do
    for photo in "$DATA"/p24/*.jpg; do
      [[ $i -lt $BIG ]] || break
      ln -s "$photo" "$big/$(printf 'big_%03d.jpg' "$i")"
      i=$((i + 1))
    done
  done
  out=$OUT/run/ours-big
  # A peak moves by a few percent from run to run with the moments photos
  # happen to overlap, so each side is the median of $RUNS runs.
  median_peak() { # command -> median peak MB over RUNS runs
    local peaks=()
    for _ in $(seq "$RUNS"); do peaks+=("$(peak_mb "$1")"); done
    printf '%s\n' "${peaks[@]}" | sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'
  }
  small_mb=$(median_peak "rm -rf $out; $(ours_cmd j1 p24 "$out")")
  start=$(date +%s.%N)
  big_mb=$(median_peak "rm -rf $out; $(ours_cmd j1 p24 "$out" "$big")")
  end=$(date +%s.%N)
  rm -rf "$out"
  echo "memory: J1 on 24 photos peaks at $small_mb MB, on $BIG photos at $big_mb MB" \
    "(medians of $RUNS runs; $(python3 -c "print('%.1f' % ($BIG * $RUNS / ($end - $start)))") photos/s)"
fi
