#!/bin/bash
# Instructions per tick and per frame at each load, counted by callgrind in
# an optimised build (repeatable from run to run), with the top functions.
# The first repeat of a load is cold (kept images are made, records
# allocated) and is reported apart; the warm figure is the mean of the
# REPEATS after it.
# Usage: bench/callgrind.sh [REPEATS]
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
repeats=${1:-10}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVEXTORA_TESTS=OFF >/dev/null
cmake --build build-bench --target count_load -j "$(nproc)" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

total() {  # total LOAD FUNCTION RUNS: instructions inside FUNCTION over RUNS repeats
   local f="$out/$1.$2.$3.out"
   valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=$2()" \
      --callgrind-out-file="$f" build-bench/bench/count_load "$1" "$3" >/dev/null 2>&1
   callgrind_annotate "$f" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

declare -A cold warm
for load in quiet busy storm menu; do
   for fn in measured_tick measured_frame; do
      first=$(total "$load" "$fn" 1)
      all=$(total "$load" "$fn" $((repeats + 1)))
      cold[$load.$fn]=$first
      warm[$load.$fn]=$(( (all - first) / repeats ))
   done
done
for kind in warm cold; do
   echo "$kind:"
   printf '%-6s %12s %12s %12s\n' load tick frame "tick+frame"
   for load in quiet busy storm menu; do
      if [ $kind = warm ]; then
         t=${warm[$load.measured_tick]} f=${warm[$load.measured_frame]}
      else
         t=${cold[$load.measured_tick]} f=${cold[$load.measured_frame]}
      fi
      printf '%-6s %12d %12d %12d\n' "$load" "$t" "$f" $((t + f))
   done
   echo
done
for load in quiet busy storm menu; do
   echo
   echo "top functions, $load tick and frame:"
   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='measured_tick()' \
      --toggle-collect='measured_frame()' --callgrind-out-file="$out/$load.top" \
      build-bench/bench/count_load "$load" "$repeats" >/dev/null 2>&1
   callgrind_annotate --inclusive=no "$out/$load.top" 2>/dev/null |
      awk '/^-+$/ { n++ } n >= 3 && NF' | head -12
done
