#!/usr/bin/env bash
# The web and phone output formats, on the J2 job (text + logo, longer side
# 2048) at the reference quality number:
#  - per format, the mean file size and the SSIM and PSNR of the decoded
#    output (dwebp, djxl, heif-convert, ImageMagick for JPEG) against the same
#    job written as PNG, the uncompressed watermarked picture;
#  - J5: J2 written as AVIF and as WebP, timed next to libvips doing the same
#    job into the same format, one process per photo on all cores as the
#    reference peers run. libvips gets the libheif quality our AVIF mapping
#    gives, at its default effort and at the aom speed we use.
#
#   bench/webformats.sh [BUILD_DIR]     (run by scripts/run-benchmarks.sh)
#
# Environment: BENCH_REF, BENCH_DATA, BENCH_OUT, RUNS as for
# scripts/run-benchmarks.sh; WEB_SET the photo set (default p24); WEB_PHOTOS
# how many of its photos the quality figures use (default 8; 0 skips them);
# J5_FORMATS the formats J5 times (default "avif webp").
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
PROGRAM=$BUILD/src/cli/orlisk-batch
SSIM=$BUILD/bench/orlisk_ssim
for tool in "$PROGRAM" "$SSIM"; do
  [[ -x $tool ]] || { echo "webformats: build $tool first" >&2; exit 2; }
done
REF=${BENCH_REF:-$ROOT/../shared/bench}
[[ -f $REF/lib.sh ]] || REF=/work/shared/bench
# shellcheck source=/dev/null
source "$REF/lib.sh" # DATA, OUT, JOBS, OUT_Q, LONG_SIDE
SET=${WEB_SET:-p24}
PHOTOS=${WEB_PHOTOS:-8}
J5_FORMATS=${J5_FORMATS:-avif webp}
RUNS=${RUNS:-3}
for tool in hyperfine dwebp djxl heif-convert /usr/bin/compare /usr/bin/convert "$VIPS"; do
  command -v "$tool" >/dev/null || { echo "webformats: $tool is missing" >&2; exit 2; }
done
[[ -s $DATA/$SET.list ]] || "$REF/make-data.sh"

WEB=$OUT/web
WORK=$WEB/work
rm -rf "$WEB" && mkdir -p "$WORK"
cp "$ROOT"/bench/settings/*.ors "$DATA/logo.png" "$WORK/"
n=$(wc -l < "$DATA/$SET.list")

ours_cmd() { # format outdir [inputs]
  echo "cd $WORK && $PROGRAM --quiet -s $WORK/j2.ors -f $1 -q $OUT_Q --resize longest:$LONG_SIDE -o $2 ${3:-$DATA/$SET}"
}
timed() { # id command prepare -> median seconds
  hyperfine --runs "$RUNS" --style none --prepare "$3" --export-json "$WEB/$1.json" -n "$1" "$2" \
    >/dev/null 2>"$WEB/$1.err" || { echo "webformats: $1 failed, see $WEB/$1.err" >&2; exit 1; }
  python3 -c 'import json,sys; print("%.3f" % json.load(open(sys.argv[1]))["results"][0]["median"])' \
    "$WEB/$1.json"
}
# CPU seconds (user + system, children included) of a timed command: on a
# machine others load, this compares the work done when wall times cannot.
cpu() { # id -> seconds
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print("%.1f" % (r["user"] + r["system"]))' \
    "$WEB/$1.json"
}
ratio() { python3 -c "import sys; a,b=map(float,sys.argv[1:]); print('%.2f' % (a/b) if b>0 else '-')" "$1" "$2"; }

# ---- size and quality per format --------------------------------------------
quality_figures() {
  some=$WEB/some
  mkdir -p "$some"
  head -n "$PHOTOS" "$DATA/$SET.list" | while read -r photo _; do ln -s "$photo" "$some/"; done
  echo "output formats: J2 on $PHOTOS photos of $SET at quality $OUT_Q, against the same job as PNG"
  printf '  %-5s %9s %8s %8s %9s\n' format "KB/photo" "x JPEG" SSIM "PSNR dB"
  for format in png jpg webp avif jxl heic; do
    sh -c "$(ours_cmd "$format" "$WEB/q-$format" "$some")" >/dev/null
  done
  jpeg_kb=""
  for format in jpg webp avif jxl heic; do
    kb=0 ssim=0 psnr=0
    for ref in "$WEB"/q-png/*.png; do
      name=$(basename "$ref" .png)
      file=$WEB/q-$format/$name.$format
      decoded=$WEB/q-$format/$name.decoded.png
      case $format in
        jpg) /usr/bin/convert "$file" "$decoded" ;;
        webp) dwebp -quiet "$file" -o "$decoded" ;;
        jxl) djxl "$file" "$decoded" >/dev/null 2>&1 ;;
        avif | heic) heif-convert "$file" "$decoded" >/dev/null ;;
      esac
      kb=$(python3 -c "import sys; print(float(sys.argv[1]) + $(stat -c %s "$file") / 1024)" "$kb")
      ssim=$(python3 -c "import sys; print(float(sys.argv[1]) + float(sys.argv[2]))" "$ssim" \
        "$("$SSIM" "$decoded" "$ref")")
      psnr=$(python3 -c "import sys; print(float(sys.argv[1]) + float(sys.argv[2]))" "$psnr" \
        "$(/usr/bin/compare -metric PSNR "$decoded" "$ref" null: 2>&1)")
    done
    kb=$(python3 -c "print('%.0f' % ($kb / $PHOTOS))")
    [[ -z $jpeg_kb ]] && jpeg_kb=$kb
    printf '  %-5s %9s %8s %8s %9s\n' "$format" "$kb" "$(ratio "$kb" "$jpeg_kb")" \
      "$(python3 -c "print('%.4f' % ($ssim / $PHOTOS))")" "$(python3 -c "print('%.1f' % ($psnr / $PHOTOS))")"
  done
  rm -rf "$some" "$WEB"/q-*
}
if [[ $PHOTOS -gt 0 ]]; then quality_figures; fi

# ---- J5: J2 as AVIF and as WebP against libvips --------------------------------
# The reference batch script writes the libvips J2 commands (one line per
# photo) while it prepares the text and logo layers; the JPEG save options
# are swapped for the format's.
peer=$WEB/vips-j2
"$REF/batch.sh" vips j2 "$SET" rss-par "$peer" >/dev/null
cmds=$peer/.prep/cmds
scratch=$(grep -o '/dev/shm/bench-[0-9]*' "$cmds" | head -1)
vips_jpeg=${VIPS_JPEG//[/\\[} # set by lib.sh
vips_jpeg=${vips_jpeg//]/\\]}
avif_q=$(python3 -c "q=$OUT_Q; print(round(q*85/90 if q <= 90 else 85 + (q-90)*1.5))")
peer_cmds() { # id extension save-options
  sed "s#\.jpg$vips_jpeg#.$2[$3]#" "$cmds" > "$WEB/$1.cmds"
  echo "mkdir -p $scratch && MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1 xargs -d '\\n' -n 1 -P $JOBS sh -c < $WEB/$1.cmds"
}
echo
echo "J5: J2 on the $n photos of $SET, one process per photo for libvips ($JOBS at once), load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '  %-5s %8s %9s %6s  %s\n' format "ours s" "photos/s" "CPU s" "libvips: s, CPU s (x = how many times faster ours is)"
for format in $J5_FORMATS; do
  out=$WEB/ours-$format
  ours=$(timed "ours.$format" "$(ours_cmd "$format" "$out")" "rm -rf $out")
  count=$(find "$out" -name "*.$format" | wc -l)
  [[ $count == "$n" ]] || echo "  webformats: ours wrote $count of $n $format files" >&2
  if [[ $format == avif ]]; then
    default=$(timed vips.avif "$(peer_cmds vips.avif avif "Q=$avif_q")" "rm -f $peer/*.avif")
    matched=$(timed vips.avif.e0 "$(peer_cmds vips.avif.e0 avif "Q=$avif_q,effort=0")" "rm -f $peer/*.avif")
    peers="Q=$avif_q effort 4 (default) $default, $(cpu vips.avif) (x$(ratio "$default" "$ours")); effort 0 (aom speed 9, ours) $matched, $(cpu vips.avif.e0) (x$(ratio "$matched" "$ours"))"
  else
    default=$(timed vips.webp "$(peer_cmds vips.webp webp "Q=$OUT_Q")" "rm -f $peer/*.webp")
    peers="Q=$OUT_Q effort 4 (ours: method 4) $default, $(cpu vips.webp) (x$(ratio "$default" "$ours"))"
  fi
  printf '  %-5s %8s %9s %6s  %s\n' "$format" "$ours" \
    "$(python3 -c "print('%.1f' % ($n / $ours))")" "$(cpu "ours.$format")" "$peers"
  rm -rf "$out"
done
rm -rf "$WEB"
