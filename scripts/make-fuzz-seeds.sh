#!/bin/sh
# Writes small seed inputs for the photo and list fuzz targets into
# FOLDER/<target>/: one tiny image of every format the decoders read, in the
# variants that take different paths (progressive, 4:4:4, grey, CMYK, 16-bit,
# alpha, EXIF orientation), their ICC profiles, and photo lists and shard
# texts. Tools that are missing are skipped; the seeds only guide the fuzzer.
set -u
out=${1:?usage: make-fuzz-seeds.sh FOLDER}
here=$(cd "$(dirname "$0")/.." && pwd)
magick=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/photodecoder" "$out/metadata" "$out/icc" "$out/lists"

have() { command -v "$1" > /dev/null 2>&1; }

if [ -x "$magick" ]; then
    "$magick" -size 24x16 gradient:red-blue -quality 80 "$work/base.png"
    "$magick" "$work/base.png" -quality 80 "$work/baseline.jpg"
    "$magick" "$work/base.png" -interlace JPEG "$work/progressive.jpg"
    "$magick" "$work/base.png" -sampling-factor 1x1 "$work/full-chroma.jpg"
    "$magick" "$work/base.png" -colorspace Gray "$work/grey.jpg"
    "$magick" "$work/base.png" -colorspace CMYK "$work/cmyk.jpg"
    "$magick" "$work/base.png" -define jpeg:restart-interval=1 "$work/restarts.jpg"
    "$magick" "$work/base.png" -depth 16 "$work/deep.png"
    "$magick" "$work/base.png" -alpha set -channel A -evaluate set 50% "$work/alpha.png"
    "$magick" "$work/base.png" "$work/photo.gif"
    "$magick" "$work/base.png" "$work/photo.bmp"
    "$magick" "$work/base.png" -compress lzw "$work/photo.tif"
    "$magick" "$work/base.png" -colorspace CMYK "$work/cmyk.tif"
fi
have exiftool && [ -f "$work/baseline.jpg" ] &&
    cp "$work/baseline.jpg" "$work/exif.jpg" &&
    exiftool -q -overwrite_original -Orientation=6 -n -XResolution=300 -YResolution=300 \
        -Make=Seed -DateTimeOriginal='2024:01:02 03:04:05' -Keywords=seed "$work/exif.jpg"
have cwebp && [ -f "$work/base.png" ] && cwebp -quiet "$work/base.png" -o "$work/photo.webp"
have cwebp && [ -f "$work/alpha.png" ] && cwebp -quiet -lossless "$work/alpha.png" -o "$work/alpha.webp"
have heif-enc && [ -f "$work/base.png" ] && heif-enc -q 50 "$work/base.png" -o "$work/photo.heic" > /dev/null 2>&1
have heif-enc && [ -f "$work/base.png" ] && heif-enc -A -q 50 "$work/base.png" -o "$work/photo.avif" > /dev/null 2>&1
have cjxl && [ -f "$work/base.png" ] && cjxl -q 80 "$work/base.png" "$work/photo.jxl" > /dev/null 2>&1

# Camera photos with real metadata blocks, from the project's own fixtures.
for photo in "$here"/tests/fixtures/photos/*.jpg; do
    [ -f "$photo" ] || continue
    [ "$(wc -c < "$photo")" -le 200000 ] && cp "$photo" "$work/"
done

for seed in "$work"/*; do
    [ -f "$seed" ] || continue
    name=$(basename "$seed")
    # The photo decoder's first byte picks the reduction: 1 and 4.
    { printf '\000'; cat "$seed"; } > "$out/photodecoder/$name-full"
    { printf '\002'; cat "$seed"; } > "$out/photodecoder/$name-quarter"
    cp "$seed" "$out/metadata/$name"
    if have exiftool; then
        exiftool -q -b -ICC_Profile "$seed" > "$out/icc/$name.icc" 2> /dev/null
        [ -s "$out/icc/$name.icc" ] || rm -f "$out/icc/$name.icc"
    fi
done

printf '\000/photos/a.jpg\nrelative/b.jpg\n\n/photos/with space.jpg\n' > "$out/lists/newline"
printf '\001/photos/a.jpg\000b.jpg\000\000' > "$out/lists/nul"
printf '\0002/5\n' > "$out/lists/shard"
printf '\000env\nJOB_COMPLETION_INDEX=3\nORLISK_SHARD_COUNT=8\n' > "$out/lists/shard-job"
printf '\000env\nSLURM_ARRAY_TASK_ID=1\nSLURM_ARRAY_TASK_COUNT=4\n' > "$out/lists/shard-slurm"
exit 0
