#!/bin/sh
# Benchmarks a release build on the largest board the program allows
# (4000 catalogue records, 26 areas) and on one of 1000 records, and checks
# the figures against their targets:
#   - the plain run and the BU FC run each take at most 1.5 times their
#     floor: work-floor doing only the file work the run must do (read the
#     inputs whole; write each output file with the bytes the run wrote;
#     for the check, list each area's directory into a scratch file, read
#     it back and erase it), timed alternately with the run in one loop;
#   - peak memory stays under 5 MB, and from 1000 to 4000 records it grows
#     by no more than the fixed tables hold;
#   - 4000 records cost no more than 4.5 times 1000 records;
#   - on a terminal the largest run writes less than 100 KB of drawing.
# The web page and the data (NO HT JS) are timed against their floor the
# same way, and the ratio is shown without a target.
# The page's filter box is timed in headless Chromium on the largest board's
# page (tests/support/filter_timing.py): each key, clearing the box
# included, is answered within 50 ms on a desktop window; the same keys on
# a phone's screen with the processor slowed four times are shown without a
# target. Skipped, saying so, without python3 or chromium.
# Each figure is a median of RUNS timed runs (default 9) after WARMUPS
# untimed ones (default 2). Exit status: 0 when every target is met, 1 when
# one is missed. Needs CMake and a C++20 compiler; strace, tmux or script,
# and valgrind are used when present.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${RUNS:-9}
warmups=${WARMUPS:-2}
generator=""
if command -v ninja >/dev/null 2>&1; then generator="-G Ninja"; fi

build="$root/build-bench"
cmake -S . -B "$build" $generator -DCMAKE_BUILD_TYPE=Release -DVELMORIX_TESTS=ON >/dev/null
cmake --build "$build" -j 2 --target velmorix make-full-board time-runs work-floor >/dev/null
velmorix="$build/velmorix"
timer="$build/time-runs"
floor="$build/work-floor"

work=$(mktemp -d "${TMPDIR:-/tmp}/velmorix-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A fixed date keeps the outputs the same from run to run.
SOURCE_DATE_EPOCH=644000000
export SOURCE_DATE_EPOCH
for records in 4000 1000; do
  mkdir "$work/board$records"
  "$build/make-full-board" "$work/board$records" "$records"
done

missed=0
# target <figure and target> <1 when met, 0 when not>: prints the line and
# counts the misses.
target() {
  if [ "$2" = 1 ]; then echo "$1: met"; else missed=$((missed + 1)); echo "$1: MISSED"; fi
}
# calc <awk expression>: the value of an expression over the figures.
calc() { awk "BEGIN { print $1 }"; }

# timed <records> [switch ...]: "median-ms max-rss-kb" of runs on a board.
timed() {
  board="$work/board$1"
  shift
  (cd "$board" && "$timer" "$runs" "$warmups" "$velmorix" "$@")
}

# syscalls <records> [switch ...]: the system calls of one run, or "-".
syscalls() {
  if ! command -v strace >/dev/null 2>&1; then echo "-"; return; fi
  board="$work/board$1"
  shift
  (cd "$board" && strace -c -f -o "$work/strace.txt" "$velmorix" "$@" >/dev/null)
  awk '$NF == "total" { print $4 }' "$work/strace.txt"
}

# instructions <records> [switch ...]: the instructions one run executes,
# counted by callgrind, which a busy machine does not change; or "-".
instructions() {
  if ! command -v valgrind >/dev/null 2>&1; then echo "-"; return; fi
  board="$work/board$1"
  shift
  (cd "$board" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$velmorix" "$@" \
    >/dev/null 2>"$work/callgrind.txt")
  awk '/Collected :/ { print $NF }' "$work/callgrind.txt"
}

# The floor works on a copy of the largest board, so that the run's own
# outputs stay as it wrote them.
cp -R "$work/board4000" "$work/floor4000"

# floor_steps <switch ...>: the work-floor steps of a run of the largest
# board with the given switches: read the inputs; write each file the run
# wrote, with as many bytes; with FC, list each area's directory (the
# second word of each line of SORT.DTA after the first) into a scratch file.
# A run is made first to learn what it writes.
floor_steps() {
  board="$work/board4000"
  copy="$work/floor4000"
  rm -f "$board"/ALLFILES.TXT "$board"/ALLFILES.HTM "$board"/ALLFILES.JSON "$board"/FILE?.BBS \
    "$board"/CHCKFILE.TXT
  (cd "$board" && "$velmorix" "$@" >/dev/null)
  steps="-r $copy/FILEINFO.DAT -r $copy/SORT.DTA"
  for name in ALLFILES.TXT ALLFILES.HTM ALLFILES.JSON FILEA.BBS FILEB.BBS FILEC.BBS FILED.BBS \
    FILEE.BBS FILEF.BBS FILEG.BBS FILEH.BBS FILEI.BBS FILEJ.BBS FILEK.BBS FILEL.BBS FILEM.BBS \
    FILEN.BBS FILEO.BBS FILEP.BBS FILEQ.BBS FILER.BBS FILES.BBS FILET.BBS FILEU.BBS FILEV.BBS \
    FILEW.BBS FILEX.BBS FILEY.BBS FILEZ.BBS CHCKFILE.TXT; do
    if [ -f "$board/$name" ]; then steps="$steps -w $copy/$name $(wc -c <"$board/$name" | tr -d ' ')"; fi
  done
  if [ -f "$board/CHCKFILE.TXT" ]; then
    for directory in $(awk 'NR > 1 { gsub(/\\/, "/", $2); print $2 }' "$board/SORT.DTA"); do
      steps="$steps -l $copy/$directory $copy/TEMP2.\$\$\$"
    done
  fi
  echo "$steps"
}

# against_floor <switch ...>: "run-ms run-kb floor-ms" of the largest board,
# the run and its floor timed alternately in one loop.
against_floor() {
  steps=$(floor_steps "$@")
  (cd "$work/board4000" && "$timer" "$runs" "$warmups" "$velmorix" "$@" -- "$floor" $steps) | tr '\n' ' '
}

echo "velmorix benchmark: $runs timed runs after $warmups warm-ups each, release build"
echo

set -- $(against_floor); plain4000=$1; rss_plain4000=$2; floor_plain=$3
set -- $(against_floor BU FC); bufc4000=$1; rss4000=$2; floor_bufc=$3
written=$(cat "$work/board4000"/ALLFILES.TXT "$work/board4000"/FILE?.BBS "$work/board4000"/CHCKFILE.TXT |
  wc -c | tr -d ' ')
set -- $(timed 1000); plain1000=$1; rss_plain1000=$2
set -- $(timed 1000 BU FC); bufc1000=$1; rss1000=$2

# Where the time of a BU FC run goes: each phase on its own after the load
# and sort that every run makes.
set -- $(timed 4000 NO); phase_load=$1
set -- $(timed 4000 NO BU); phase_bu=$1
set -- $(timed 4000 NO FC); phase_fc=$1

# The web page and the data on their own: a run with NO HT JS against its
# floor, which reads the inputs and writes the page's and the data's bytes.
set -- $(against_floor NO HT JS); web4000=$1; floor_web=$3
web_bytes=$(cat "$work/board4000"/ALLFILES.HTM "$work/board4000"/ALLFILES.JSON | wc -c | tr -d ' ')

sys_plain=$(syscalls 4000)
sys_bufc=$(syscalls 4000 BU FC)
instr_plain=$(instructions 4000)
instr_bufc=$(instructions 4000 BU FC)
instr_none=$(instructions 4000 NO)
instr_web=$(instructions 4000 NO HT JS)

echo "median wall time (peak memory, system calls, instructions):"
echo "  4000 records, plain:  $plain4000 ms ($rss_plain4000 KB, $sys_plain calls, $instr_plain instructions)"
echo "  4000 records, BU FC:  $bufc4000 ms ($rss4000 KB, $sys_bufc calls, $instr_bufc instructions)"
echo "  1000 records, plain:  $plain1000 ms ($rss_plain1000 KB)"
echo "  1000 records, BU FC:  $bufc1000 ms ($rss1000 KB)"
echo "  4000 records, by phase: load and sort (NO) $phase_load ms, NO BU $phase_bu ms, NO FC $phase_fc ms"
echo "  floor of the plain run: $floor_plain ms; of the BU FC run ($written bytes written): $floor_bufc ms"
echo "  NO HT JS: $web4000 ms ($instr_web instructions, $instr_none of them in a run with NO);" \
  "its floor ($web_bytes bytes written): $floor_web ms"
echo

ratio_plain=$(calc "$plain4000 / $floor_plain")
target "plain run against its floor: ${ratio_plain}x (target at most 1.5x)" "$(calc "$ratio_plain <= 1.5")"
ratio_bufc=$(calc "$bufc4000 / $floor_bufc")
target "BU FC run against its floor: ${ratio_bufc}x (target at most 1.5x)" "$(calc "$ratio_bufc <= 1.5")"

echo "the page and the data (NO HT JS) against their floor: $(calc "$web4000 / $floor_web")x (no target yet)"

rss_most=$(calc "($rss4000 > $rss_plain4000) ? $rss4000 : $rss_plain4000")
target "peak memory: $rss_most KB (target under 5120 KB)" "$(calc "$rss_most < 5120")"

# The fixed tables: 4000 catalogue rows of a 13-byte name, a letter and a
# 16-bit number; the 16 name bytes each record was read with; 3000 check
# rows of a name, a letter and a 16-bit mark; and the 4000 records of 162
# bytes held as a view of FILEINFO.DAT, whose pages are the file's own in
# the system's cache but count in peak memory.
tables=$(((4000 * 16 + 4000 * 16 + 3000 * 16 + 4000 * 162) / 1024))
growth=$(calc "$rss4000 - $rss1000")
target "memory growth from 1000 to 4000 records: $growth KB (target at most the fixed tables, $tables KB)" \
  "$(calc "$growth <= $tables")"

scale_plain=$(calc "$plain4000 / $plain1000")
scale_bufc=$(calc "$bufc4000 / $bufc1000")
target "4000 against 1000 records: plain ${scale_plain}x, BU FC ${scale_bufc}x (target at most 4.5x)" \
  "$(calc "$scale_plain <= 4.5 && $scale_bufc <= 4.5")"

# drawn <file> <command>: runs a command of the largest board on a terminal and
# keeps the bytes it draws there: in a tmux pane of 80 by 25 when tmux is
# present, else on the terminal that script gives it.
drawn() {
  board="$work/board4000"
  if command -v tmux >/dev/null 2>&1; then
    server="velmorix-bench-$$"
    tmux -L "$server" new-session -d -s bench -x 80 -y 25 \
      "sleep 0.5; cd '$board' && $2; tmux -L '$server' wait-for -S ran"
    tmux -L "$server" pipe-pane -t bench -o "cat >'$1'"
    tmux -L "$server" wait-for ran
    sleep 0.2
    tmux -L "$server" kill-server 2>/dev/null || true
  else
    (cd "$board" && script -q -c "$2" /dev/null </dev/null >"$1")
  fi
}

if command -v tmux >/dev/null 2>&1 || command -v script >/dev/null 2>&1; then
  drawn "$work/drawn" "'$velmorix' BU FC"
  bytes=$(wc -c <"$work/drawn" | tr -d ' ')
  target "drawn on a terminal by a BU FC run: $bytes bytes (target under 102400)" "$(calc "$bytes < 102400")"
  # The same run many times slower updates its counters through many more
  # frames; the drawing must stay as small.
  if command -v valgrind >/dev/null 2>&1; then
    drawn "$work/drawn-slow" "valgrind -q '$velmorix' BU FC"
    bytes=$(wc -c <"$work/drawn-slow" | tr -d ' ')
    target "drawn by the same run slowed down under valgrind: $bytes bytes (target under 102400)" \
      "$(calc "$bytes < 102400")"
  fi
else
  echo "drawn on a terminal: not measured (neither tmux nor script is present)"
fi

# The filter box on the page of the largest board.
(cd "$work/board4000" && "$velmorix" NO HT >/dev/null)
set +e
filter_times=$(python3 tests/support/filter_timing.py "$work/board4000/ALLFILES.HTM" "${FILTER_ROUNDS:-5}" 2>"$work/filter.err")
filter_status=$?
set -e
if [ "$filter_status" = 0 ]; then
  echo "$filter_times" | while read -r screen keys median slowest clear nothing; do
    echo "  filter box, $screen: $keys keys, median $median ms, slowest $slowest ms;" \
      "clearing at most $clear ms, $nothing ms after a search that matched nothing"
  done
  slowest=$(echo "$filter_times" | awk '$1 == "desktop" { print $4 }')
  target "filter box on a desktop: slowest key $slowest ms of 4000 files (target at most 50 ms)" \
    "$(calc "$slowest <= 50")"
else
  echo "filter box: not measured ($(head -n 1 "$work/filter.err"))"
fi

echo
if [ "$missed" = 0 ]; then
  echo "every target met"
else
  echo "$missed target(s) missed"
  exit 1
fi
