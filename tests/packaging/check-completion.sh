#!/bin/bash
# The bash completion of orlisk-batch offers every option its --help names,
# and the fixed values of the options that have them.
# Usage: check-completion.sh ORLISK_BATCH COMPLETION_FILE
set -u
program=$1
# shellcheck source=/dev/null
. "$2"

failures=0
complete_line() { # the words offered for the command line "$@" (last word being typed)
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _orlisk_batch
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() { # expect WANTED WORDS...
    local wanted=$1
    shift
    local got
    got=$(complete_line "$@")
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: completing '$*' gave '$got', expected '$wanted'"
        failures=$((failures + 1))
    fi
}

# Every long option of --help is offered after "--".
offered=" $(complete_line --) "
for option in $("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    [[ $offered == *" $option "* ]] || { echo "FAIL: $option is not offered"; failures=$((failures + 1)); }
done
[[ $offered != *" --list-options "* ]] || { echo "FAIL: the hidden option is offered"; failures=$((failures + 1)); }

expect "--format" --form
expect "-f" -f
expect "jpeg jpg jxl" --format j
expect "all copyright no-gps none" --metadata ""
expect "no-gps none" --metadata n
expect "--keep-aspect --keep-folders" --keep

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/out-folder"
touch "$scratch/out-file"
expect "$scratch/out-folder" --output "$scratch/out"
expect "$scratch/out-file $scratch/out-folder" --setting "$scratch/out"

# Photo arguments: folders and the photos of every format read, whatever the
# case of their extension; other files are not offered.
mkdir "$scratch/photos" "$scratch/photos/sub.d"
for name in a.jpg b.HEIC c.heif d.avif e.webp f.jxl g.DNG h.cr3 i.nef notes.txt noext; do
    touch "$scratch/photos/$name"
done
expect "$(printf '%s ' "$scratch"/photos/{a.jpg,b.HEIC,c.heif,d.avif,e.webp,f.jxl,g.DNG,h.cr3,i.nef,sub.d} | sed 's/ $//')" "$scratch/photos/"

# Forms of --resize and --shard, and --option=value in one word or split at "=".
expect "longest: percent: size:" --resize ""
expect "env" --shard e
expect "--format=jpeg --format=jpg --format=jxl" --format=j
expect "jpeg jpg jxl" --format = j
expect "all copyright no-gps none" --metadata =

# The library's setting names after -s, spaces and all.
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_CONFIG_HOME=$scratch/home/config
library=$("$program" --list-settings; printf x)
[[ $library == x ]] || { echo "FAIL: an empty library lists '$library'"; failures=$((failures + 1)); }
# A run saves "Last Watermark" into the library.
sample=$(dirname "$0")/../../resources/samples/photos/DSCN0010.jpg
"$program" --quiet -s "$(dirname "$sample")/../sample.ors" -o "$scratch/run" "$sample" >/dev/null 2>&1
expect "Last Watermark" -s La
expect "--setting=Last Watermark" --setting=La
[ "$failures" -eq 0 ] || exit 1
echo "completion offers every option"
