#!/bin/sh
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Safe to run again: apt-get skips what is already installed.
set -eu

PACKAGES="
  build-essential cmake pkg-config make git
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
  libqrencode-dev libexiv2-dev liblcms2-dev libicu-dev
  libgif-dev libimagequant-dev libjpeg62-turbo-dev
  libtiff-dev
  libheif-dev libjxl-dev libwebp-dev libraw-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libimage-exiftool-perl
  fonts-liberation2 fonts-dejavu-core fontconfig
  libxcb1-dev
  zbar-tools tesseract-ocr tesseract-ocr-eng poppler-utils xvfb xauth xdotool openbox wmctrl
  imagemagick graphicsmagick libvips-tools libjpeg-turbo-progs hyperfine
  libheif-examples libjxl-tools webp libraw-bin
  parallel
  dpkg-dev fakeroot file librsvg2-bin desktop-file-utils appstream lintian man-db
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $PACKAGES
