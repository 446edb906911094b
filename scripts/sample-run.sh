#!/bin/sh
# Builds the program and runs it on the sample board of examples/board, in a
# scratch copy so the repository stays as it is. The run's date is the
# board's own, 06-02-1990, unless SOURCE_DATE_EPOCH is set, so that the same
# board gives the same listings and NEWFILES.TXT shows its last week.
set -eu
cd "$(dirname "$0")/.."
# Ninja when it is there, unless the build directory was made with another
# generator, which CMake would refuse to change.
generator() {
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then echo "-G Ninja"; fi
}
cmake -S . -B build $(generator build) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target velmorix make-board >/dev/null

board=$(mktemp -d "${TMPDIR:-/tmp}/velmorix-sample.XXXXXX")
cp examples/board/SORT.DTA "$board/"
./build/make-board "$board"
velmorix="$(pwd)/build/velmorix"
status=0
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-644328000}
export SOURCE_DATE_EPOCH
(cd "$board" && "$velmorix" BU FC HE HT JS NEW) || status=$?
echo
echo "Sample board and its outputs: $board"
ls -l "$board"
exit $status
