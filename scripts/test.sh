#!/bin/sh
# Builds the program and runs every test: once in a normal build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
generator=""
if command -v ninja >/dev/null 2>&1; then generator="-G Ninja"; fi
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIX_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

cmake -S . -B build-asan $generator -DCMAKE_BUILD_TYPE=Debug -DVELMORIX_SANITIZE=ON -DVELMORIX_TESTS=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"
