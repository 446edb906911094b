#!/bin/sh
# Cross-builds the program for 64-bit Windows: build-windows/velmorix.exe,
# linked statically, so that it needs no DLL beyond Windows' own, and the
# release zip beside it (velmorix.exe, the README, the manual page as text).
# Needs MinGW-w64's posix-threads C++ compiler (Debian:
# g++-mingw-w64-x86-64-posix), the JSON library's headers (Debian:
# nlohmann-json3-dev) and groff; the XML library is built from Debian's
# source tarball, downloaded unless VELMORIX_PUGIXML_TARBALL names a local
# copy. Extra arguments go to CMake's configure step (-DVELMORIX_TESTS=ON).
set -eu
cd "$(dirname "$0")/.."

missing=""
need() { missing="$missing
  $1"; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 ||
  need "the cross compiler x86_64-w64-mingw32-g++-posix (Debian: g++-mingw-w64-x86-64-posix)"
command -v cmake >/dev/null 2>&1 || need "cmake (Debian: cmake)"
command -v groff >/dev/null 2>&1 || need "groff, to write the manual page as text (Debian: groff-base)"
[ -f /usr/include/nlohmann/json.hpp ] || need "the JSON library's headers (Debian: nlohmann-json3-dev)"
if [ -n "$missing" ]; then
  echo "build-windows.sh: cannot cross-build for Windows; missing:$missing" >&2
  exit 1
fi

generator=""
if [ ! -f build-windows/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then generator="-G Ninja"; fi
tarball=""
[ -n "${VELMORIX_PUGIXML_TARBALL:-}" ] && tarball="-DVELMORIX_PUGIXML_TARBALL=$VELMORIX_PUGIXML_TARBALL"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 6 ] || jobs=6
cmake -S . -B build-windows $generator -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVELMORIX_TESTS=OFF $tarball "$@" >/dev/null
cmake --build build-windows -j "$jobs" --target velmorix manual-text
(cd build-windows && cpack >/dev/null)
echo "build-windows.sh: built build-windows/velmorix.exe and build-windows/velmorix-$(sed -n \
  's/^project(velmorix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-windows-x86_64.zip"
