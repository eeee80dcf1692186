#!/bin/sh
# Runs the command of examples/kubernetes/orlisk-batch-job.yaml as its eight
# pods would, with a truncated photo in one shard: every index must end with
# status 0 (the bad photo within --max-failures) and the shard's report must
# name the photo, so the Job completes instead of retrying that pod.
#   check-kubernetes-example.sh ORLISK_BATCH SOURCE_DIR
set -eu
PROGRAM=$1
ROOT=$2
JOB=$ROOT/examples/kubernetes/orlisk-batch-job.yaml
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "kubernetes example: $*" >&2
    exit 1
}

# The container's shell command: the folded block after "args:".
command=$(awk '/^ *args:/ { on = 1; next } on && /^ *- >-/ { next }
    on && /^ *[a-z]+:/ { exit } on { sub(/^ +/, ""); printf "%s ", $0 }' "$JOB")
shards=$(awk '/name: ORLISK_SHARD_COUNT/ { getline; gsub(/[^0-9]/, ""); print }' "$JOB")
completions=$(sed -n 's/^ *completions: *\([0-9]*\).*/\1/p' "$JOB")
[ -n "$command" ] && [ "$shards" = "$completions" ] || fail "cannot read the Job's command"

photos=$WORK/photos
out=$WORK/out
mkdir -p "$photos" "$out"
cp "$ROOT/resources/samples/sample.ors" "$photos/logo.ors"
cp "$ROOT/resources/samples/logo.png" "$photos/"
i=0
: >"$photos/list.txt"
while [ "$i" -lt 16 ]; do
    name=$(printf 'p%02d.jpg' "$i")
    cp "$ROOT/resources/samples/photos/DSCN0010.jpg" "$photos/$name"
    echo "$name" >>"$photos/list.txt"
    i=$((i + 1))
done
# Photo 6 is index 5's (interleaved shards, indexes from 0): cut it short.
head -c 20000 "$ROOT/resources/samples/photos/DSCN0010.jpg" >"$photos/p05.jpg"

moved=$(printf '%s' "$command" | sed -e "s#/photos/#$photos/#g" -e "s#/out\\([/ ]\\|\$\\)#$out\\1#g" \
    -e "s#exec orlisk-batch#exec '$PROGRAM'#")
index=0
while [ "$index" -lt "$shards" ]; do
    status=0
    env JOB_COMPLETION_INDEX=$index ORLISK_SHARD_COUNT=$shards HOME=$WORK/home \
        QT_QPA_PLATFORM=offscreen sh -c "$moved" >"$WORK/log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$WORK/log" >&2; fail "index $index ended with $status"; }
    index=$((index + 1))
done
grep -q '"status":"failed"' "$out/reports/shard-5.jsonl" || fail "shard 5's report misses its bad photo"
grep -q 'p05.jpg' "$out/reports/shard-5.jsonl" || fail "shard 5's report does not name p05.jpg"
written=$(ls "$out"/*.jpg | wc -l)
[ "$written" -eq 15 ] || fail "$written photos written, 15 expected"
echo "kubernetes example: 8 indexes done, the bad photo in shard 5's report"
