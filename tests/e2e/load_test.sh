#!/bin/bash
# The end-to-end test on a busy machine: RUNS runs of tests/e2e/run.sh, AT_ONCE
# of them at a time (each with its own Xvfb), beside BUSY shell loops that
# keep the cores busy. Prints each run's result and the counts; exit status
# 0 only when every run passed. For a maintainer: not part of ./test.sh or
# the CTest suite.
#
# Usage: tests/e2e/load_test.sh [-n RUNS] [-k AT_ONCE] [-b BUSY] [-r RUN_SH]
#                               [-l LOG_DIR] [BUILD_DIR]
#   -n RUNS     runs in all (default 8)
#   -k AT_ONCE  runs at a time (default 4)
#   -b BUSY     busy loops beside them (default: one per core, nproc)
#   -r RUN_SH   the run.sh to use (default: the one beside this script), so
#               that another checkout's harness can be loaded the same way;
#               the runs take the images and sounds of its tree
#   -l LOG_DIR  where each run's output is kept (default: a new directory
#               under $TMPDIR, else /tmp, named in the output)
#   BUILD_DIR   a build of this tree with the tests (default: build-test),
#               holding vextora, tests/screen_text and tests/sound_check
set -u
HERE=$(dirname "$(readlink -f "$0")")
runs=8 at_once=4 busy=$(nproc) run_sh="$HERE/run.sh" logs=""
while getopts "n:k:b:r:l:" opt; do
   case $opt in
      n) runs=$OPTARG ;;
      k) at_once=$OPTARG ;;
      b) busy=$OPTARG ;;
      r) run_sh=$(readlink -f "$OPTARG") ;;
      l) logs=$OPTARG ;;
      *) sed -n '8,21p' "$0" >&2; exit 2 ;;
   esac
done
shift $((OPTIND - 1))
SRC=$(readlink -f "$(dirname "$run_sh")/../..")   # the tree whose assets the runs use
build=$(readlink -f "${1:-$HERE/../../build-test}")
for f in "$build/vextora" "$build/tests/screen_text" "$build/tests/sound_check" "$run_sh"; do
   [ -x "$f" ] || { echo "load_test: $f is missing; build the tests first" >&2; exit 2; }
done
for n in "$runs" "$at_once" "$busy"; do
   [[ "$n" =~ ^[0-9]+$ ]] || { echo "load_test: '$n' is not a count" >&2; exit 2; }
done
[ "$at_once" -ge 1 ] || { echo "load_test: -k needs at least 1" >&2; exit 2; }
[ -n "$logs" ] || logs=$(mktemp -d "${TMPDIR:-/tmp}/vextora-load.XXXXXX")
mkdir -p "$logs"

loops=() running=()
stop_all() {
   local p
   for p in "${running[@]}" "${loops[@]}"; do
      kill "$p" 2>/dev/null
   done
}
trap stop_all EXIT
trap 'exit 1' INT TERM

for ((i = 0; i < busy; ++i)); do
   sh -c 'while :; do :; done' &
   loops+=($!)
done
echo "load_test: $runs runs of $run_sh, $at_once at a time, beside $busy busy loops; logs in $logs"

declare -A run_of=() started=()
passed=0 failed=0 next=1
finish() {  # PID STATUS: one run has ended
   local n=${run_of[$1]} secs=$(( SECONDS - ${started[$1]} ))
   local p rest=()
   for p in "${running[@]}"; do
      [ "$p" = "$1" ] || rest+=("$p")
   done
   running=("${rest[@]}")
   if [ "$2" = 0 ]; then
      passed=$((passed + 1))
      echo "load_test: run $n passed ($secs s)"
   else
      failed=$((failed + 1))
      echo "load_test: run $n FAILED ($secs s, status $2): $(grep -m1 'FAIL' "$logs/run-$n.log" ||
         echo "no FAIL line (ended or timed out), last: $(tail -1 "$logs/run-$n.log")")"
   fi
}
while [ "$next" -le "$runs" ] || [ $((passed + failed)) -lt "$runs" ]; do
   if [ "$next" -le "$runs" ] && [ $((next - 1 - passed - failed)) -lt "$at_once" ]; then
      timeout 1200 "$run_sh" "$build/vextora" "$SRC" "$build/tests/screen_text" \
         "$build/tests/sound_check" >"$logs/run-$next.log" 2>&1 &
      run_of[$!]=$next
      started[$!]=$SECONDS
      running+=($!)
      next=$((next + 1))
      continue
   fi
   wait -n -p done_pid
   status=$?
   [ -n "${run_of[$done_pid]:-}" ] && finish "$done_pid" "$status"
done
echo "load_test: $passed passed, $failed failed"
[ "$failed" = 0 ]
