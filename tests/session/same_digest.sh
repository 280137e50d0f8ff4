#!/bin/bash
# The same seed and the same input give the same digest: run twice in this
# build's runner and once in the other build's (the sanitizer build and the
# optimised build, whichever this one is not), with random and with scripted
# input.
# Usage: same_digest.sh RUNNER OTHER_RUNNER SOURCE_DIR
set -u
this=$1 other=$2 src=$3
[ -x "$other" ] || { echo "FAIL: no session_runner of the other build at '$other'" >&2; exit 1; }
status=0
check() {  # check NAME ARGS...: all three runs print one and the same digest
   local name=$1; shift
   local a b c
   a=$("$this" --assets "$src" "$@" | grep digest) || { echo "FAIL: $name: the run failed" >&2; status=1; return; }
   b=$("$this" --assets "$src" "$@" | grep digest)
   c=$("$other" --assets "$src" "$@" | grep digest)
   if [ "$a" != "$b" ] || [ "$a" != "$c" ] || [ -z "$a" ]; then
      echo "FAIL: $name: '$a' / '$b' (again) / '$c' (other build)" >&2
      status=1
   else
      echo "$name: $a"
   fi
}
check random --seed 5 --ticks 4000
check scripted --seed 9 --ticks 3000 --script "$src/tests/session/script.txt"
# A different seed must give a different session.
d1=$("$other" --assets "$src" --seed 5 --ticks 4000 | grep digest)
d2=$("$other" --assets "$src" --seed 6 --ticks 4000 | grep digest)
[ "$d1" != "$d2" ] || { echo "FAIL: seeds 5 and 6 gave the same digest" >&2; status=1; }
exit $status
