#!/bin/sh
# Builds the fuzz targets with clang and runs each one briefly, so that a reader
# that crashes on malformed input shows up in CI. Longer runs: pass
# SECONDS_PER_TARGET=600 (or run one target by hand, see the README).
set -eu
BUILD=${1:-build-fuzz}
SECONDS_PER_TARGET=${SECONDS_PER_TARGET:-15}
if [ ! -d fuzz ]; then
  echo "no fuzz targets yet"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DORLISK_FUZZ=ON -DORLISK_BUILD_TESTS=OFF \
  -DORLISK_BUILD_BENCH=OFF -DORLISK_BUILD_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$(nproc)" --target orlisk_fuzz
# Seeds for the photo and list targets are made fresh from tiny images.
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
./scripts/make-fuzz-seeds.sh "$seeds"
for target in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  [ -d "$seeds/${name#fuzz_}" ] && cp -r "$seeds/${name#fuzz_}"/. "$work"/
  echo "== $name for ${SECONDS_PER_TARGET}s"
  # A fixed seed makes a smoke run repeatable; a longer run by hand may use
  # any.
  "$target" -seed=1 -max_total_time="$SECONDS_PER_TARGET" -timeout=30 -rss_limit_mb=4096 "$work"
  rm -rf "$work"
done
