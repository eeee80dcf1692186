#!/usr/bin/env bash
# A few 12 MP photos written as HEIC, at -j 2, -j 4 and the default: the
# wall time (the least of RUNS) and the share of a core the run kept busy
# (user + system over wall, averaged), for each program given, run by turns
# so that programs built before and after a change meet the same machine.
# The last photos of a run show whether their encoders use the cores the
# others leave.
#
#   bench/heic-tail.sh [PROGRAM...]      (default build/src/cli/orlisk-batch)
#
# Environment: BENCH_DATA (the p12 set, from the reference make-data.sh),
# BENCH_OUT, RUNS (default 3), PHOTOS (default 6), JOBS_LIST (default
# "2 4 default").
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DATA=${BENCH_DATA:-/tmp/bench-data}
OUT=${BENCH_OUT:-/tmp/bench-out}/heic-tail
RUNS=${RUNS:-3}
PHOTOS=${PHOTOS:-6}
JOBS_LIST=${JOBS_LIST:-2 4 default}
programs=("$@")
[[ ${#programs[@]} -gt 0 ]] || programs=("$ROOT/build/src/cli/orlisk-batch")
for program in "${programs[@]}"; do
  [[ -x $program ]] || { echo "heic-tail: build $program first" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "heic-tail: hyperfine is missing" >&2; exit 2; }
compgen -G "$DATA/p12/*.jpg" >/dev/null || { echo "heic-tail: no photos in $DATA/p12" >&2; exit 2; }

rm -rf "$OUT"
mkdir -p "$OUT/in"
find "$DATA/p12" -name '*.jpg' | sort | head -n "$PHOTOS" | while read -r photo; do
  ln -s "$photo" "$OUT/in/"
done
cp "$ROOT/bench/settings/j1.ors" "$OUT/"

figures() { # hyperfine json -> least wall seconds, mean cores busy
  python3 -c 'import json,sys
r = json.load(open(sys.argv[1]))["results"][0]
print("%8.2f %7.0f%%" % (min(r["times"]), 100 * (r["user"] + r["system"]) / r["mean"]))' "$1"
}

printf '%-6s %-8s %8s %8s  %s\n' photos jobs "wall s" cpu program
for jobs in $JOBS_LIST; do
  option=""
  [[ $jobs == default ]] || option="-j $jobs"
  for i in "${!programs[@]}"; do
    out=$OUT/run$i
    hyperfine --runs "$RUNS" --style none --prepare "rm -rf $out" \
      --export-json "$OUT/$i-$jobs.json" \
      "cd $OUT && ${programs[$i]} --quiet $option -s $OUT/j1.ors -f heic -o $out $OUT/in" \
      >/dev/null 2>"$OUT/$i-$jobs.err" || { echo "heic-tail: see $OUT/$i-$jobs.err" >&2; exit 1; }
    written=$(find "$out" -name '*.heic' | wc -l)
    [[ $written -eq $PHOTOS ]] || { echo "heic-tail: ${programs[$i]} wrote $written" >&2; exit 1; }
    printf '%-6s %-8s %s  %s\n' "$PHOTOS" "$jobs" "$(figures "$OUT/$i-$jobs.json")" "${programs[$i]}"
  done
done
