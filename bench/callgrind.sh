#!/bin/bash
# Instructions per tick and per frame at each load, counted by callgrind in
# an optimised build (repeatable from run to run), with the top functions.
# Usage: bench/callgrind.sh [REPEATS]
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
repeats=${1:-10}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVEXTORA_TESTS=OFF >/dev/null
cmake --build build-bench --target count_load -j "$(nproc)" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {  # count LOAD FUNCTION: instructions inside FUNCTION, per call
   local f="$out/$1.$2.out"
   valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=$2()" \
      --callgrind-out-file="$f" build-bench/bench/count_load "$1" "$repeats" >/dev/null 2>&1
   local total
   total=$(callgrind_annotate "$f" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
   echo $(( total / repeats ))
}

printf '%-6s %12s %12s %12s\n' load tick frame "tick+frame"
for load in quiet busy storm menu; do
   t=$(count "$load" measured_tick)
   f=$(count "$load" measured_frame)
   printf '%-6s %12d %12d %12d\n' "$load" "$t" "$f" $((t + f))
done
for load in quiet busy; do
   echo
   echo "top functions, $load tick and frame:"
   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='measured_tick()' \
      --toggle-collect='measured_frame()' --callgrind-out-file="$out/$load.top" \
      build-bench/bench/count_load "$load" "$repeats" >/dev/null 2>&1
   callgrind_annotate --inclusive=no "$out/$load.top" 2>/dev/null |
      awk '/^-+$/ { n++ } n >= 3 && NF' | head -12
done
