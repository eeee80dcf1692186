#!/bin/sh
# The main job. Until the batch program exists this only confirms the build.
set -eu
BUILD=${1:-build}
echo "Built Orlisk in $BUILD"
