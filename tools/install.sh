#!/usr/bin/env bash
# Installs, from Debian's packages, what a part of the work needs, and only
# what is missing: tools/install.sh GROUP...
#
#   programs  building petpack and petkit (and the sample pet)
#   tests     their tests: GoogleTest, the manual pages' checker, ImageMagick,
#             Pillow and apngdis (independent readers of what petkit writes),
#             gifsicle (a maker of the GIFs it reads), and the studio's
#             browser tests (Node.js, npm, Chromium, a Japanese font)
#   fuzz      the fuzz targets (clang and libFuzzer)
#   windows   the Windows build and its tests (mingw-w64, zlib for it, wine)
#
# Each need is a command or a file, with the package that brings it, so that
# a command already there from elsewhere (a newer Node.js) is kept.
set -euo pipefail

declare -A programs=(
  [cmake]=cmake
  [g++]=g++
  [/usr/include/CLI/CLI.hpp]=libcli11-dev
  [/usr/include/stb/stb_image.h]=libstb-dev
  [/usr/include/boost/beast.hpp]=libboost-dev
  [/usr/include/zlib.h]=zlib1g-dev
  [/usr/include/nlohmann/json.hpp]=nlohmann-json3-dev
)
declare -A tests=(
  [/usr/src/googletest/CMakeLists.txt]=googletest
  [script]=bsdutils
  [groff]=groff-base
  # an independent reader of the GIFs and APNGs petkit animate writes
  [/usr/lib/python3/dist-packages/PIL/Image.py]=python3-pil
  [node]=nodejs
  [npm]=npm
  [/usr/bin/chromium]=chromium
  # Japanese text in that browser
  [/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf]=fonts-ipaexfont-gothic
  # ImageMagick's convert writes the run-length bitmaps petkit frame reads,
  # and reads back the GIFs petkit animate writes
  [/usr/bin/convert]=imagemagick
  # a second independent reader of the APNGs (ImageMagick reads only their
  # first frame without ffmpeg)
  [/usr/bin/apngdis]=apngdis
  # gifsicle, with ImageMagick, writes the optimised GIFs petkit split reads
  [/usr/bin/gifsicle]=gifsicle
)
declare -A fuzz=(
  [clang++]=clang
  [/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a]=libclang-rt-14-dev
)
declare -A windows=(
  [x86_64-w64-mingw32-g++-posix]=g++-mingw-w64-x86-64-posix
  [x86_64-w64-mingw32-gcc-posix]=gcc-mingw-w64-x86-64-posix
  [/usr/x86_64-w64-mingw32/include/zlib.h]=libz-mingw-w64-dev
  [wine]=wine
  [/usr/lib/wine/wine64]=wine64
)

missing=()
for group in "$@"; do
  case $group in
    programs | tests | fuzz | windows) ;;
    *) echo "tools/install.sh: no group \"$group\" (programs, tests, fuzz, windows)" >&2; exit 2 ;;
  esac
  declare -n needs=$group
  for need in "${!needs[@]}"; do
    if [[ $need == /* ]]; then
      [[ -e $need ]] || missing+=("${needs[$need]}")
    else
      command -v "$need" >/dev/null || missing+=("${needs[$need]}")
    fi
  done
  unset -n needs
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" </dev/null
fi
