#!/bin/sh
# Checks that the folders of src/ stay one stack: a source file includes
# only headers of its own folder and of the folders below it, and the two
# folders of one floor do not include each other. A folder's tests
# (*_test.cc) keep the same rule, but for the shared test support of
# tests/support/, which may set up any floor. The host's side for each
# operating system (host/posix/) stands on the host's floor. The system is
# reached only from host/: its headers (the C-style <name.h> ones, such as
# <unistd.h>, and <csignal>) are included nowhere else but in tests, while
# the C++ library's headers, <emmintrin.h> and the libraries' own may be
# included anywhere. Prints every include that breaks a rule and fails.
set -eu
cd "$(dirname "$0")/.."

# Each folder and its floor, from the bottom up.
floors='
base 0
host 1
output 2
catalogue 3
areas 3
listings 4
check 4
run 5
'

status=0
for dir in src/*/; do
  folder=$(basename "$dir")
  printf '%s\n' "$floors" | grep -q "^$folder " || {
    echo "check-layers: src/$folder has no floor in the stack (scripts/check-layers.sh)"
    status=1
  }
done

for file in src/*/*.h src/*/*.cc src/host/*/*.h src/host/*/*.cc; do
  [ -e "$file" ] || continue
  awk -v file="$file" -v floors="$floors" '
    BEGIN {
      n = split(floors, lines, "\n")
      for (i = 1; i <= n; i++) if (split(lines[i], f, " ") == 2) floor[f[1]] = f[2]
      split(file, parts, "/")
      own = parts[2]
      bad = 0
    }
    /^[ \t]*#[ \t]*include[ \t]*</ {
      if (own == "host" || file ~ /_test\.cc$/) next
      target = $0
      sub(/^[^<]*</, "", target)
      sub(/>.*$/, "", target)
      if (target == "csignal" || (target ~ /\.h$/ && target != "emmintrin.h")) {
        printf "%s:%d: includes the system header <%s> outside host/\n", file, FNR, target
        bad = 1
      }
      next
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      target = $0
      sub(/^[^"]*"/, "", target)
      sub(/".*$/, "", target)
      if (index(target, "/") == 0) {
        printf "%s:%d: includes \"%s\" without its folder\n", file, FNR, target
        bad = 1
        next
      }
      folder = substr(target, 1, index(target, "/") - 1)
      if (folder == own) next
      if (folder == "support" && file ~ /_test\.cc$/) next
      if (!(folder in floor)) {
        printf "%s:%d: includes \"%s\" from outside the stack\n", file, FNR, target
        bad = 1
      } else if (floor[folder] >= floor[own]) {
        printf "%s:%d: %s/ includes \"%s\", %s the stack\n", file, FNR, own, target,
               floor[folder] == floor[own] ? "across" : "up"
        bad = 1
      }
    }
    END { exit bad }
  ' "$file" || status=1
done

if [ "$status" -eq 0 ]; then echo "check-layers: every include points down the stack"; fi
exit "$status"
