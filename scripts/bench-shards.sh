#!/usr/bin/env bash
# Times one long photo list through orlisk-batch as one run and as 2 and 4
# shards running at once (GNU Parallel, -j split between them), checks that
# the shards' outputs are the single run's files byte for byte, then kills
# one shard of a 4-shard run with SIGKILL, resumes it with --skip-existing and
# checks that no output is missing, rewritten or truncated.
#
#   scripts/bench-shards.sh [BUILD_DIR]
#
# Environment:
#   PHOTOS   photos in the list (default 2000): hard links to the reference
#            benchmark's p12 photos scaled to 6 megapixels
#   JOBS     photos in flight over all shards together (default: the cores)
#   SETTING  the watermark setting (default bench/settings/j1.ors)
#   ROUNDS   timed rounds of the three layouts (default 2; the best time counts)
#   WORK     scratch folder (default /tmp/orlisk-bench-shards; emptied)
#   KEEP     1: keep the scratch folder
# The machine may be shared: wall-clock figures vary from run to run, and on
# a loaded machine more processes get more CPU; the CPU seconds per photo
# (all processes of a layout, the least of the rounds) say what sharding costs.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
PROGRAM=$BUILD/src/cli/orlisk-batch
[[ -x $PROGRAM ]] || { echo "bench-shards: build $PROGRAM first (make build)" >&2; exit 2; }
for tool in parallel /usr/bin/vips; do
  command -v "$tool" >/dev/null || { echo "bench-shards: $tool is missing" >&2; exit 2; }
done
PHOTOS=${PHOTOS:-2000}
JOBS=${JOBS:-$(nproc)}
SETTING=${SETTING:-$ROOT/bench/settings/j1.ors}
WORK=${WORK:-/tmp/orlisk-bench-shards}
REF_DATA=${BENCH_DATA:-/tmp/bench-data}
if [[ ! -d $REF_DATA/p12 ]]; then
  REF=${BENCH_REF:-$ROOT/../shared/bench}
  [[ -f $REF/make-data.sh ]] || REF=/work/shared/bench
  "$REF/make-data.sh"
fi

[[ ${KEEP:-0} == 1 ]] || rm -rf "$WORK"
mkdir -p "$WORK/six" "$WORK/photos"
# 12 MP to 6 MP: each side times 1/sqrt(2).
for source in "$REF_DATA"/p12/*.jpg; do
  /usr/bin/vips resize "$source" "$WORK/six/$(basename "$source")[Q=92]" 0.70710678
done
mapfile -t sources < <(ls "$WORK"/six/*.jpg)
for ((i = 0; i < PHOTOS; i++)); do
  ln "${sources[i % ${#sources[@]}]}" "$(printf '%s/photos/p%05d.jpg' "$WORK" "$i")"
done
ls "$WORK"/photos/*.jpg > "$WORK/list"
echo "$PHOTOS photos of $(/usr/bin/vipsheader -f width "${sources[0]}")x$(/usr/bin/vipsheader -f height "${sources[0]}") pixels, setting $(basename "$SETTING"), $JOBS photos in flight in all, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"

run() { # OUT SHARDS: one run, or SHARDS at once into OUT; prints the seconds
  # and, in $WORK/cpu, the CPU seconds of every process of the run
  local out=$1 shards=$2 start end
  start=$(date +%s.%N)
  if ((shards == 1)); then
    /usr/bin/time -f '%U %S' -o "$WORK/cpu" "$PROGRAM" -s "$SETTING" -j "$JOBS" --files-from "$WORK/list" --rename 'w-[####]' \
      --quiet -o "$out" > /dev/null
  else
    seq 1 "$shards" | /usr/bin/time -f '%U %S' -o "$WORK/cpu" parallel --will-cite -j "$shards" "$PROGRAM" -s "$SETTING" \
      -j $((JOBS / shards > 0 ? JOBS / shards : 1)) --files-from "$WORK/list" \
      --rename "'w-[####]'" --quiet --shard "{}/$shards" -o "$out" > /dev/null
  fi
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

# Files of $1 that are missing from $2 or differ from it, counted.
differing() {
  local count=0 name
  for name in "$1"/*; do
    cmp -s "$name" "$2/$(basename "$name")" || count=$((count + 1))
  done
  echo $(( count + $(ls "$2" | wc -l) - $(ls "$1" | wc -l) ))
}

# Rounds in alternating order (1 2 4, then 4 2 1...) so that a load that
# grows or falls during the sitting does not favour one layout; the best
# time of each layout is kept.
ROUNDS=${ROUNDS:-2}
declare -A best cpu
for ((round = 0; round < ROUNDS; round++)); do
  layouts="1 2 4"
  ((round % 2 == 1)) && layouts="4 2 1"
  for shards in $layouts; do
    rm -rf "$WORK/out$shards"
    seconds=$(run "$WORK/out$shards" "$shards")
    used=$(awk '{print $1 + $2}' "$WORK/cpu")
    if [[ -z ${best[$shards]:-} ]] || (($(echo "$seconds < ${best[$shards]}" | bc))); then
      best[$shards]=$seconds
    fi
    if [[ -z ${cpu[$shards]:-} ]] || (($(echo "$used < ${cpu[$shards]}" | bc))); then
      cpu[$shards]=$used
    fi
  done
done
single=${best[1]}
printf '%-28s %8.1f s %8.1f photos/s  %6.3f CPU s/photo  (best of %d, load now %s)\n' \
  "1 run, -j $JOBS" "$single" "$(echo "$PHOTOS / $single" | bc -l)" \
  "$(echo "${cpu[1]} / $PHOTOS" | bc -l)" "$ROUNDS" "$(cut -d' ' -f1 /proc/loadavg)"
for shards in 2 4; do
  seconds=${best[$shards]}
  printf '%-28s %8.1f s %8.1f photos/s  %6.3f CPU s/photo  %+6.1f %% throughput vs 1 run, %s files differ\n' \
    "$shards shards, -j $((JOBS / shards)) each" "$seconds" "$(echo "$PHOTOS / $seconds" | bc -l)" \
    "$(echo "${cpu[$shards]} / $PHOTOS" | bc -l)" \
    "$(echo "($single / $seconds - 1) * 100" | bc -l)" "$(differing "$WORK/out1" "$WORK/out$shards")"
  rm -rf "$WORK/out$shards"
done

# Kill shard 2 of 4 once it has recorded a tenth of its photos, then resume it.
out=$WORK/outk
mkdir -p "$out"
pids=()
for k in 1 2 3 4; do
  "$PROGRAM" -s "$SETTING" -j $((JOBS / 4 > 0 ? JOBS / 4 : 1)) --files-from "$WORK/list" \
    --rename 'w-[####]' --quiet --shard "$k/4" --skip-existing --report "$WORK/shard$k.jsonl" \
    -o "$out" > /dev/null 2>&1 &
  pids+=($!)
done
while [[ $(cat "$WORK/shard2.jsonl" 2>/dev/null | wc -l) -lt $((PHOTOS / 40)) ]]; do sleep 0.1; done
kill -9 "${pids[1]}"
{ wait "${pids[1]}" || true; } 2> /dev/null
wait "${pids[0]}" "${pids[2]}" "${pids[3]}"
before=$(ls "$out" | wc -l)
stat -c '%n %i %Y.%y' "$out"/* | sort > "$WORK/before"
start=$(date +%s.%N)
"$PROGRAM" -s "$SETTING" -j $((JOBS / 4 > 0 ? JOBS / 4 : 1)) --files-from "$WORK/list" \
  --rename 'w-[####]' --quiet --shard 2/4 --skip-existing --report "$WORK/shard2.jsonl" \
  -o "$out" > /dev/null
resume=$(echo "$(date +%s.%N) - $start" | bc)
rewritten=$(comm -23 "$WORK/before" <(stat -c '%n %i %Y.%y' "$out"/* | sort) | wc -l)
skipped=$(grep -c '"status":"skipped"' "$WORK/shard2.jsonl" || true)
printf 'kill -9 of shard 2/4 with %d of %d outputs there; resumed in %.1f s, %d skipped\n' \
  "$before" "$PHOTOS" "$resume" "$skipped"
printf '  after resume: %d outputs (of %d), %d rewritten, %d missing or not the single run'"'"'s bytes\n' \
  "$(ls "$out" | wc -l)" "$PHOTOS" "$rewritten" "$(differing "$WORK/out1" "$out")"
[[ ${KEEP:-0} == 1 ]] || rm -rf "$WORK"
