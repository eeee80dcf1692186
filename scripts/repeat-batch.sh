#!/bin/sh
# Runs one batch several times and compares the outputs' decoded pixels, to
# catch results that depend on timing or on which thread drew what.
#   scripts/repeat-batch.sh [-n RUNS] [-b BUILD_DIR] [-C DIR] [-k KEEP_DIR] -- BATCH ARGS...
# BATCH ARGS are those of orlisk-batch without --output; -C runs it from DIR
# (where a setting's relative logo resolves); -k keeps each run's outputs in
# KEEP_DIR/runN for a look at what differed. Prints, for every output whose
# pixels differed between runs, its name and how many runs gave each hash,
# then one summary line. Exit status: 0 when every run gave the same pixels
# for every output, 1 when some differed, 2 when a run failed or an output
# could not be decoded.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=8
BUILD=$ROOT/build
DIR=$(pwd)
KEEP=
while [ $# -gt 0 ]; do
  case $1 in
    -n) RUNS=$2; shift 2 ;;
    -b) BUILD=$2; shift 2 ;;
    -C) DIR=$2; shift 2 ;;
    -k) KEEP=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
PROGRAM=$BUILD/src/cli/orlisk-batch
if [ ! -x "$PROGRAM" ]; then
  echo "repeat-batch: $PROGRAM is not built" >&2
  exit 2
fi
if ! command -v identify >/dev/null 2>&1; then
  echo "repeat-batch: needs ImageMagick's identify" >&2
  exit 2
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/repeat-batch.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

run=1
while [ "$run" -le "$RUNS" ]; do
  out=$WORK/run$run
  mkdir -p "$out"
  if ! (cd "$DIR" && "$PROGRAM" --quiet --output "$out" "$@") >"$WORK/log$run" 2>&1; then
    echo "repeat-batch: run $run failed:" >&2
    tail -n 20 "$WORK/log$run" >&2
    exit 2
  fi
  # The pixel hash, not the file's: metadata carries the run's own times.
  (cd "$out" && for f in *; do
    hash=$(identify -format '%#' "$f" 2>/dev/null | head -c 64)
    printf '%s %s\n' "$f" "${hash:-unreadable}"
  done) >>"$WORK/hashes"
  if [ -n "$KEEP" ]; then
    mkdir -p "$KEEP" && rm -rf "${KEEP:?}/run$run" && mv "$out" "$KEEP/run$run"
  else
    rm -rf "$out"
  fi
  run=$((run + 1))
done

outputs=$(cut -d' ' -f1 "$WORK/hashes" | sort -u | wc -l)
sort "$WORK/hashes" | uniq -c | awk '{ print $2, $1 }' >"$WORK/counts"
differing=$(cut -d' ' -f1 "$WORK/counts" | uniq -d)
for name in $differing; do
  printf '%s:' "$name"
  grep "^$name " "$WORK/counts" | awk '{ printf " %s", $2 }'
  echo
done
count=$(printf '%s' "$differing" | grep -c . || true)
echo "repeat-batch: $RUNS runs, $outputs outputs, $count with differing pixels"
# An output identify cannot decode would otherwise compare equal to itself.
unreadable=$(grep -c ' unreadable$' "$WORK/hashes" || true)
if [ "$unreadable" -gt 0 ]; then
  echo "repeat-batch: $unreadable outputs could not be decoded" >&2
  exit 2
fi
[ "$count" -eq 0 ]
