#!/bin/bash
# The same seed and the same input give the same digest: run twice in the
# sanitizer build and once in the optimised build, with random and with
# scripted input.
# Usage: same_digest.sh SANITIZER_RUNNER OPTIMISED_RUNNER SOURCE_DIR
set -u
san=$1 opt=$2 src=$3
[ -x "$opt" ] || { echo "FAIL: no optimised session_runner at '$opt' (run ./test.sh)" >&2; exit 1; }
status=0
check() {  # check NAME ARGS...: all three runs print one and the same digest
   local name=$1; shift
   local a b c
   a=$("$san" --assets "$src" "$@" | grep digest) || { echo "FAIL: $name: sanitizer run failed" >&2; status=1; return; }
   b=$("$san" --assets "$src" "$@" | grep digest)
   c=$("$opt" --assets "$src" "$@" | grep digest)
   if [ "$a" != "$b" ] || [ "$a" != "$c" ] || [ -z "$a" ]; then
      echo "FAIL: $name: '$a' / '$b' (again) / '$c' (optimised)" >&2
      status=1
   else
      echo "$name: $a"
   fi
}
check random --seed 5 --ticks 4000
check scripted --seed 9 --ticks 3000 --script "$src/tests/session/script.txt"
# A different seed must give a different session.
d1=$("$opt" --assets "$src" --seed 5 --ticks 4000 | grep digest)
d2=$("$opt" --assets "$src" --seed 6 --ticks 4000 | grep digest)
[ "$d1" != "$d2" ] || { echo "FAIL: seeds 5 and 6 gave the same digest" >&2; status=1; }
exit $status
