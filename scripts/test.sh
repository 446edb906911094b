#!/bin/sh
# Builds the program and runs every test: once in a normal build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
# Ninja when it is there, unless the build directory was made with another
# generator, which CMake would refuse to change.
generator() {
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then echo "-G Ninja"; fi
}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build $(generator build) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIX_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

cmake -S . -B build-asan $(generator build-asan) -DCMAKE_BUILD_TYPE=Debug -DVELMORIX_SANITIZE=ON -DVELMORIX_TESTS=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"
