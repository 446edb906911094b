#!/bin/sh
# Runs the sample board through each build of the program there is: this
# machine's (build/velmorix), the one for 64-bit ARM Linux under
# qemu-aarch64 with 64 KB pages (build-arm64/velmorix) and the one for
# Windows under wine (build-windows/velmorix.exe), and fails unless every
# build writes the same files, byte for byte, and ends the same. A build
# that is not there, or whose runner is not, is skipped with a line saying
# so. scripts/test.sh runs it after building them all.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
if [ ! -x build/velmorix ] || [ ! -x build/make-board ]; then
  echo "compare-targets: build/velmorix and build/make-board are needed (scripts/test.sh builds them)" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/velmorix-targets.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/board"
cp examples/board/SORT.DTA "$work/board/"
build/make-board "$work/board" >/dev/null
# The board's own date, as scripts/sample-run.sh runs it.
SOURCE_DATE_EPOCH=644328000
export SOURCE_DATE_EPOCH

# Runs one build, its command given, on a copy of the board (file times
# kept, for the directory check) and keeps the copy and the exit status.
run() {
  name=$1
  shift
  cp -pR "$work/board" "$work/$name"
  status=0
  (cd "$work/$name" && "$@" BU FC HE HT JS NEW) >"$work/$name.log" 2>&1 || status=$?
  echo "$status" >"$work/$name.status"
}

# Compares a build's files and status with this machine's.
compare() {
  if ! cmp -s "$work/native.status" "$work/$1.status"; then
    echo "compare-targets: the $1 build ended with $(cat "$work/$1.status")," \
      "this machine's with $(cat "$work/native.status")" >&2
    tail -n 5 "$work/$1.log" >&2
    exit 1
  fi
  if ! diff -r "$work/native" "$work/$1" >"$work/$1.diff"; then
    echo "compare-targets: the $1 build's outputs differ from this machine's:" >&2
    head -n 20 "$work/$1.diff" >&2
    exit 1
  fi
  echo "compare-targets: the $1 build writes the sample board's $(find "$work/$1" -type f | wc -l) files as this machine's"
}

run native "$root/build/velmorix"
if [ "$(cat "$work/native.status")" != 0 ]; then
  echo "compare-targets: the sample board's run ended with $(cat "$work/native.status") on this machine" >&2
  tail -n 5 "$work/native.log" >&2
  exit 1
fi

if [ ! -x build-arm64/velmorix ]; then
  echo "compare-targets: ARM skipped, no build-arm64/velmorix (scripts/build-arm64.sh)"
elif ! command -v qemu-aarch64 >/dev/null 2>&1; then
  echo "compare-targets: ARM skipped, no qemu-aarch64 (Debian: qemu-user)"
else
  run arm64 env QEMU_PAGESIZE=65536 qemu-aarch64 "$root/build-arm64/velmorix"
  compare arm64
fi

if [ ! -f build-windows/velmorix.exe ]; then
  echo "compare-targets: Windows skipped, no build-windows/velmorix.exe (scripts/build-windows.sh)"
elif ! command -v wine >/dev/null 2>&1; then
  echo "compare-targets: Windows skipped, no wine (Debian: wine)"
else
  # The Windows tests' wine prefix where it is made already, else one of
  # its own, made without Mono or Gecko, which the program needs neither of.
  if [ -z "${WINEPREFIX:-}" ]; then
    WINEPREFIX=$root/build-windows/wine
    [ -f build-windows-tests/wine/system.reg ] && WINEPREFIX=$root/build-windows-tests/wine
  fi
  WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
  run windows wine "$root/build-windows/velmorix.exe"
  compare windows
fi
