#!/bin/sh
# Proves that a change keeps every output byte: builds the program as it
# stands at another revision (default main) and as it stands in this
# working tree, then runs both over the same random boards under every
# switch set (board-runs --compare) and over the whole-run inputs in memory
# (whole-run-digest), and fails on the first difference.
#
# usage: scripts/compare-builds.sh [REVISION [BOARDS [INPUT-DIRECTORY...]]]
# The inputs default to fuzz/corpus/whole_run_fuzz; a directory of inputs
# grown by a long fuzz run may be added. Everything goes to build-compare/.
set -eu
cd "$(dirname "$0")/.."
revision=${1:-main}
boards=${2:-50}
[ $# -gt 2 ] && shift 2 || set --
[ $# -gt 0 ] || set -- fuzz/corpus/whole_run_fuzz
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
work=build-compare
generator=""
command -v ninja >/dev/null 2>&1 && [ ! -f "$work/before/CMakeCache.txt" ] && generator="-G Ninja"

rm -rf "$work/before-source"
mkdir -p "$work/before-source"
git archive "$revision" | tar -x -m -C "$work/before-source"  # fresh times: the build sees every change
# The test programs come with the tests; only the targets named are built.
cmake -S "$work/before-source" -B "$work/before" $generator -DCMAKE_BUILD_TYPE=Release -DVELMORIX_TESTS=ON >/dev/null
cmake --build "$work/before" -j "$jobs" --target velmorix velmorix_support >/dev/null
generator=""
command -v ninja >/dev/null 2>&1 && [ ! -f "$work/now/CMakeCache.txt" ] && generator="-G Ninja"
cmake -S . -B "$work/now" $generator -DCMAKE_BUILD_TYPE=Release -DVELMORIX_TESTS=ON >/dev/null
cmake --build "$work/now" -j "$jobs" --target velmorix board-runs whole-run-digest >/dev/null

# The digest of this tree, built against the earlier revision's program, so
# that both sides are digested the same way. Where the headers it uses have
# moved since, the earlier revision's own digest is built instead; a digest
# that differs in what it prints fails the comparison, never hides a change.
rm -f "$work/before/whole-run-digest"
if ! ${CXX:-c++} -std=c++20 -O2 -I"$work/before-source/src" -I"$work/before-source/tests" -Ifuzz \
  fuzz/whole_run_digest.cc "$work/before/libvelmorix_support.a" "$work/before/libvelmorix_core.a" -lpugixml \
  -o "$work/before/whole-run-digest" 2>"$work/digest-build.log"; then
  echo "compare-builds: this tree's digest does not build against $revision; using $revision's own"
  cmake --build "$work/before" -j "$jobs" --target whole-run-digest >/dev/null
fi
"$work/before/whole-run-digest" "$@" >"$work/digest-before.txt"
"$work/now/whole-run-digest" "$@" >"$work/digest-now.txt"
if ! cmp -s "$work/digest-before.txt" "$work/digest-now.txt"; then
  echo "compare-builds: whole runs in memory differ from $revision:"
  diff "$work/digest-before.txt" "$work/digest-now.txt" | head -n 20
  exit 1
fi
echo "compare-builds: $(wc -l <"$work/digest-now.txt") whole runs in memory the same as $revision"

"$work/now/board-runs" --compare "$work/before/velmorix" "$work/now/velmorix" "$boards" "$work/findings"
