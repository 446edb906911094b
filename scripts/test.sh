#!/bin/sh
# Checks that every include points down the stack of folders, then builds
# the program and runs every test: once in a normal build, once in each of
# the builds for 64-bit ARM Linux under qemu and for Windows under wine
# (each where its cross compiler and emulator are there) and once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then random boards
# through the sanitized binary, the sample board through every build there
# is, compared, and, where clang with libFuzzer is there, a few seconds of
# each fuzz target. Every build, and the release build of the program
# beside them, fails on any compiler warning. The last line counts every
# check that passed: each test of every test run, board-runs, the
# comparison of the builds, and each fuzz target.
set -eu
cd "$(dirname "$0")/.."
# Ninja when it is there, unless the build directory was made with another
# generator, which CMake would refuse to change.
generator() {
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then echo "-G Ninja"; fi
}
# At most six jobs: the machine may be shared.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 6 ] || jobs=6
logs=$(mktemp -d)
wine_prefix=""
cleanup() {
  rm -rf "$logs"
  # The wine server of the Windows tests' own prefix, if one was started.
  [ -z "$wine_prefix" ] || WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
passed=0

# Configures a build quietly, but says so when GoogleTest is missing: the
# tests could not be built and nothing would be tested.
configure() {
  cmake "$@" >"$logs/configure" 2>&1 || { cat "$logs/configure"; exit 1; }
  if grep -q "GoogleTest not found" "$logs/configure"; then
    echo "test.sh: GoogleTest not found, so the tests cannot be built (Debian: libgtest-dev)" >&2
    exit 1
  fi
}

# Runs the tests of a build, with any further words for ctest, and counts them.
run_tests() {
  dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" -O "$logs/ctest" "$@"
  count=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$logs/ctest" | tail -n 1)
  passed=$((passed + ${count:-0}))
}

scripts/check-layers.sh

configure -S . -B build $(generator build) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIX_TESTS=ON -DVELMORIX_WERROR=ON
cmake --build build -j "$jobs"
run_tests build

# The release build optimizes further, and some warnings come only there.
configure -S . -B build-release $(generator build-release) -DCMAKE_BUILD_TYPE=Release -DVELMORIX_TESTS=OFF \
  -DVELMORIX_WERROR=ON
cmake --build build-release -j "$jobs"

# The build for 64-bit ARM Linux and its tests under qemu-aarch64: at this
# machine's page size, then again with the 64 KB pages of many ARM kernels.
# With pages larger than its host's, qemu copies a mapped file shorter than
# a page instead of mapping it, so a run cannot see the board write into
# its catalogue: that one test runs at this machine's page size alone.
if command -v aarch64-linux-gnu-g++ >/dev/null 2>&1 && command -v qemu-aarch64 >/dev/null 2>&1 &&
   [ -f /usr/src/googletest/CMakeLists.txt ]; then
  started=$(date +%s)
  scripts/build-arm64.sh -DVELMORIX_TESTS=ON -DVELMORIX_WERROR=ON >"$logs/arm64" 2>&1 || { cat "$logs/arm64"; exit 1; }
  # The program's segments aligned for 64 KB pages, so that it loads on
  # every ARM kernel; qemu loads it whatever their alignment.
  for align in $(aarch64-linux-gnu-readelf -lW build-arm64/velmorix | awk '$1 == "LOAD" { print $NF }'); do
    [ $((align)) -ge 65536 ] ||
      { echo "test.sh: build-arm64/velmorix has a segment aligned for pages of $((align)) bytes" >&2; exit 1; }
  done
  passed=$((passed + 1))
  run_tests build-arm64
  QEMU_PAGESIZE=65536 run_tests build-arm64 -E '^ProcessEnd\.CatalogueWrittenDuringTheRun$'
  echo "arm64: built and tested under qemu-aarch64, at this machine's pages and at 64 KB, in $(($(date +%s) - started)) s"
else
  echo "arm64: skipped, no aarch64-linux-gnu-g++, qemu-aarch64 or GoogleTest's sources" \
    "(Debian: g++-aarch64-linux-gnu qemu-user googletest)"
fi

# The build for Windows and its tests under wine, in a wine prefix inside
# the build folder that wineboot makes quietly the first time (without
# Mono or Gecko, which no test needs). One wine server serves every test
# and goes with the script. The folder is scripts/build-windows.sh's, so
# that the builds are compared below with this one's program.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 && command -v wine >/dev/null 2>&1 &&
   [ -f /usr/src/googletest/CMakeLists.txt ]; then
  started=$(date +%s)
  windows=$PWD/build-windows
  mkdir -p "$windows"
  wine_prefix=$windows/wine
  export WINEPREFIX="$wine_prefix" WINEDEBUG=-all
  # Started before anything of wine, with none of the script's output: a
  # server already there for the prefix is taken as it is.
  wineserver -p30 </dev/null >/dev/null 2>&1 || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$logs/wineboot" 2>&1 || { cat "$logs/wineboot"; exit 1; }
  fi
  configure -S . -B "$windows" $(generator "$windows") -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIX_TESTS=ON -DVELMORIX_WERROR=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=env;WINEPREFIX=$WINEPREFIX;WINEDEBUG=-all;wine"
  cmake --build "$windows" -j "$jobs"
  # Under load wine now and then fails to start a test program at all (no
  # output, no status of the test's own): such a start is tried again, and a
  # test that fails by itself fails each time.
  run_tests "$windows" --repeat until-pass:3
  skipped=$(grep -c '(Skipped)$' "$logs/ctest" || true)
  unset WINEPREFIX WINEDEBUG
  echo "windows: built and tested under wine in $(($(date +%s) - started)) s;" \
    "$skipped tests skipped there for what Windows lacks"
else
  echo "windows: skipped, no x86_64-w64-mingw32-g++-posix, wine or GoogleTest's sources" \
    "(Debian: g++-mingw-w64-x86-64-posix wine wine64 googletest)"
fi

configure -S . -B build-asan $(generator build-asan) -DCMAKE_BUILD_TYPE=Debug -DVELMORIX_SANITIZE=ON -DVELMORIX_TESTS=ON \
  -DVELMORIX_WERROR=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan

# Random boards through the real binary built with the sanitizers.
build-asan/board-runs build-asan/velmorix 20 build-asan/board-runs-findings
passed=$((passed + 1))

# The sample board's outputs from every build there is, byte for byte, the
# Windows program among them as scripts/build-windows.sh makes it where its
# cross compiler is there.
if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  scripts/build-windows.sh >"$logs/windows-program" 2>&1 || { cat "$logs/windows-program"; exit 1; }
fi
scripts/compare-targets.sh
passed=$((passed + 1))

# Each fuzz target for a few seconds over its seed corpus, which holds the
# inputs of earlier findings; new inputs go to a scratch corpus.
probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cc"
if command -v clang++ >/dev/null 2>&1 &&
   clang++ -fsanitize=fuzzer "$probe/probe.cc" -o "$probe/probe" >/dev/null 2>&1; then
  rm -rf "$probe"
  CXX=clang++ configure -S . -B build-fuzz $(generator build-fuzz) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORIX_FUZZ=ON \
    -DVELMORIX_TESTS=OFF -DVELMORIX_WERROR=ON
  cmake --build build-fuzz -j "$jobs"
  for target in build-fuzz/fuzz/*_fuzz; do
    name=$(basename "$target")
    rm -rf "build-fuzz/corpus-test/$name"
    mkdir -p "build-fuzz/corpus-test/$name" "build-fuzz/findings/$name"
    echo "fuzz: $name"
    "$target" -max_total_time=5 -timeout=10 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name/" \
      "build-fuzz/corpus-test/$name" "fuzz/corpus/$name" 2>"build-fuzz/findings/$name.log" ||
      { tail -n 40 "build-fuzz/findings/$name.log"; exit 1; }
    grep -E '^stat::number_of_executed_units' "build-fuzz/findings/$name.log" || true
    passed=$((passed + 1))
  done
else
  rm -rf "$probe"
  echo "fuzz: skipped, no clang++ with libFuzzer (Debian: clang libclang-rt-14-dev)"
fi
echo "$passed passed, 0 failed"
