#!/bin/sh
# Builds the program for 64-bit ARM Linux, build-arm64/velmorix, with
# Debian's cross compiler, and its tests with it when GoogleTest's sources
# (Debian: googletest) and qemu-aarch64 (Debian: qemu-user) are there; the
# tests then run with ctest --test-dir build-arm64. The XML library is
# built from Debian's source tarball, downloaded unless
# VELMORIX_PUGIXML_TARBALL names a local copy. Words given are passed to
# CMake, such as -DVELMORIX_WERROR=ON.
set -eu
cd "$(dirname "$0")/.."
if ! command -v aarch64-linux-gnu-g++ >/dev/null 2>&1; then
  echo "build-arm64.sh: no cross compiler for 64-bit ARM, aarch64-linux-gnu-g++ (Debian: g++-aarch64-linux-gnu)" >&2
  exit 1
fi
generator=""
if [ ! -f build-arm64/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then generator="-G Ninja"; fi
tarball=""
[ -n "${VELMORIX_PUGIXML_TARBALL:-}" ] && tarball="-DVELMORIX_PUGIXML_TARBALL=$VELMORIX_PUGIXML_TARBALL"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 6 ] || jobs=6
cmake -S . -B build-arm64 $generator -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo $tarball "$@"
cmake --build build-arm64 -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
