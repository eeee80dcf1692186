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
#   JOBS_RUN   jobs to time (default "j1 j1k j2 j3"; j1k is J1 keeping the
#              original JPEG data outside the watermark, --lossless-jpeg)
#   RUNS       hyperfine runs per batch, median reported (default 3)
#   PEERS      1: rerun the peers now (default); 0: take their figures from the
#              reference results.csv (measured earlier, so ratios are rougher)
#   BIG        photos in the memory-growth batches (default 200; 0 skips them)
#   QUALITY    1: print the resize quality figures (default); 0 skips them
#   J4         1: also time J4, phone HEIC photos to JPEG (bench/j4-heic.sh,
#              default); 0 skips it
#   WEB        1: the output format figures and J5 (bench/webformats.sh,
#              default); 0 skips them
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
JOBS_RUN=${JOBS_RUN:-j1 j1k j2 j3}
RUNS=${RUNS:-3}
PEERS=${PEERS:-1}
BIG=${BIG:-200}
QUALITY=${QUALITY:-1}
WEB=${WEB:-1}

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
  [[ $1 == j1k ]] && extra="--lossless-jpeg"
  echo "cd $WORK && $PROGRAM --quiet -s $WORK/${1%k}.ors -f jpg -q $OUT_Q $extra -o $3 ${4:-$DATA/$2}"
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
    if "$REF/verify.sh" ours "${job%k}" "$set" "$out" >"$RES/verify.$job.$set" 2>&1 &&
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
      t=$(peer_time "$set" "${job%k}" "$tool")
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

if [[ ${J4:-1} == 1 && $PEERS == 1 ]]; then
  "$ROOT/bench/j4-heic.sh" "$BUILD" || echo "run-benchmarks: J4 failed" >&2
  echo
fi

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
  for job in j1 j2; do
    small_mb=$(median_peak "rm -rf $out; $(ours_cmd $job p24 "$out")")
    start=$(date +%s.%N)
    big_mb=$(median_peak "rm -rf $out; $(ours_cmd $job p24 "$out" "$big")")
    end=$(date +%s.%N)
    rm -rf "$out"
    echo "memory: ${job^^} on 24 photos peaks at $small_mb MB, on $BIG photos at $big_mb MB" \
      "(medians of $RUNS runs; $(python3 -c "print('%.1f' % ($BIG * $RUNS / ($end - $start)))") photos/s)"
  done
fi

if [[ $QUALITY == 1 ]]; then
  # Resize quality, next to the timings. Stripes: fine vertical lines on a
  # 6000 px wide image reduced to 2048; what a reduction should give is an
  # even grey, so the standard deviation of the result (edges cut off) is
  # the moiré. Photo: a real camera photo enlarged to 6000 px and reduced to
  # 2048, compared by PSNR with the reduction `vips resize` makes with the
  # Lanczos-3 kernel; ours from PNG (the filter alone) and from JPEG (the
  # batch's reduced decode), ImageMagick's default -resize from PNG.
  if [[ -x $IM_CONVERT && -x $VIPS && -x /usr/bin/compare ]]; then
    q=$OUT/quality
    rm -rf "$q" && mkdir -p "$q/ours" "$q/ours-jpeg"
    python3 - "$q" <<'PY'
import sys
folder = sys.argv[1]
w, h = 6000, 600
for name, period, dark in (("lines1", 2, 1), ("lines2", 4, 2), ("lines3", 3, 1)):
    row = bytes(0 if x % period < dark else 255 for x in range(w))
    with open(f"{folder}/{name}.pgm", "wb") as f:
        f.write(b"P5 %d %d 255\n" % (w, h) + row * h)
# From JPEG (colour, 4:4:4): the lines of period 3 and a chirp rising from 0
# to 0.5 cycles per pixel across the width.
import math
for name, level in (("jlines3", lambda x: 0 if x % 3 < 2 else 255),
                    ("jchirp", lambda x: round(127.5 + 127.5 * math.cos(math.pi * x * x / (2 * w))))):
    row = bytes(v for x in range(w) for v in (level(x),) * 3)
    with open(f"{folder}/{name}.ppm", "wb") as f:
        f.write(b"P6 %d %d 255\n" % (w, h) + row * h)
PY
    for s in jlines3 jchirp; do
      /usr/bin/cjpeg -quality 97 -sample 1x1 -outfile "$q/$s.jpg" "$q/$s.ppm"
      "$IM_CONVERT" "$q/$s.jpg" -resize 2048x "$q/im-$s.png"
    done
    for s in lines1 lines2 lines3; do
      "$IM_CONVERT" "$q/$s.pgm" -type TrueColor "PNG24:$q/$s.png"
      "$IM_CONVERT" "$q/$s.png" -resize 2048x "$q/im-$s.png"
    done
    "$VIPS" resize "$REF/sources/jolla.jpg" "$q/photo.png[compression=1]" 1.8382353 --kernel lanczos3
    "$VIPS" copy "$q/photo.png" "$q/photo.jpg[Q=95]"
    "$VIPS" resize "$q/photo.png" "$q/ref-png.png" 0.34133333 --kernel lanczos3
    "$VIPS" resize "$q/photo.jpg" "$q/ref-jpg.png" 0.34133333 --kernel lanczos3
    "$IM_CONVERT" "$q/photo.png" -resize 2048x "$q/im-photo.png"
    cp "$ROOT/bench/settings/none.ors" "$q/"
    quality_ran=$( (cd "$q" && $PROGRAM --quiet -s none.ors -f png --resize longest:2048 -o ours \
      lines1.png lines2.png lines3.png photo.png >/dev/null 2>&1 &&
      $PROGRAM --quiet -s none.ors -f png --resize longest:2048 -o ours-jpeg photo.jpg \
        jlines3.jpg jchirp.jpg >/dev/null 2>&1) && echo ok || echo failed)
    moire() { "$IM_CONVERT" "$1" -shave 8x8 -colorspace gray -format '%[fx:standard_deviation*255]' info: 2>/dev/null | sed 's/^-*nan$/0/' | xargs printf '%.2f'; }
    # The standard deviation of the column means (rows and columns 8 px from
    # the edges cut off), from column $2 on: for the chirp, where its
    # frequency is 1.5 times the output's Nyquist limit or more.
    colmoire() {
      local w h; read -r w h < <(/usr/bin/identify -format '%w %h' "$1")
      "$IM_CONVERT" "$1" -crop "$((w - 8 - $2))x$((h - 16))+$2+8" +repage -colorspace gray \
        -scale "$((w - 8 - $2))x1!" -format '%[fx:standard_deviation*255]' info: 2>/dev/null |
        sed 's/^-*nan$/0/' | xargs printf '%.2f'
    }
    psnr() { /usr/bin/compare -metric PSNR "$1" "$2" null: 2>&1 | xargs printf '%.1f'; }
    if [[ $quality_ran == ok ]]; then
      echo "moire (std dev, grey levels; 0 is even grey), ours / ImageMagick -resize:" \
        "1-px lines $(moire "$q/ours/lines1.png") / $(moire "$q/im-lines1.png")," \
        "2-px lines $(moire "$q/ours/lines2.png") / $(moire "$q/im-lines2.png")," \
        "1 px in 3 $(moire "$q/ours/lines3.png") / $(moire "$q/im-lines3.png")"
      chirp_first=$((15 * 2048 * 2048 / 60000))
      echo "moire from JPEG 6000 -> 2048 (std dev of column means), ours / ImageMagick -resize:" \
        "1 px in 3 $(colmoire "$q/ours-jpeg/jlines3.png" 8) / $(colmoire "$q/im-jlines3.png" 8)," \
        "chirp $(colmoire "$q/ours-jpeg/jchirp.png" $chirp_first) / $(colmoire "$q/im-jchirp.png" $chirp_first)"
      echo "photo 6000 -> 2048, PSNR against vips resize --kernel lanczos3:" \
        "ours $(psnr "$q/ours/photo.png" "$q/ref-png.png") dB," \
        "ours from JPEG $(psnr "$q/ours-jpeg/photo.png" "$q/ref-jpg.png") dB," \
        "ImageMagick -resize 2048x $(psnr "$q/im-photo.png" "$q/ref-png.png") dB"
    else
      echo "quality: orlisk-batch failed on the test images in $q" >&2
    fi
  else
    echo "quality: skipped ($IM_CONVERT, $VIPS and /usr/bin/compare are needed)"
  fi
fi

if [[ $WEB == 1 ]]; then
  echo
  RUNS=$RUNS "$ROOT/bench/webformats.sh" "$BUILD"
fi
