#!/bin/bash
# The isolated main as a user meets it: runner_check's tests run whole from
# the build directory, with filters and with GoogleTest's flags; each run's
# status and the lines of its report are checked.
# Usage: run_check.sh PATH_TO_RUNNER_CHECK
set -u
prog=$(readlink -f "$1") || exit 1
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
status=0

# run WANTED_STATUS ARGS...: runs the program from its own directory, its
# output in $tmp/out.
run() {
   local want=$1 rc
   shift
   (cd "$(dirname "$prog")" && ./"$(basename "$prog")" "$@") >"$tmp/out" 2>&1
   rc=$?
   if [ "$rc" != "$want" ]; then
      echo "FAIL: [$*]: status $rc, not $want" >&2
      status=1
   fi
   LAST="${*:-the whole program}"
}

# has LINE...: each line stands whole in the last run's output.
has() {
   local line
   for line in "$@"; do
      grep -qxF -- "$line" "$tmp/out" || { echo "FAIL: [$LAST]: no line '$line'" >&2; status=1; }
   done
}

# starts TEXT: a line of the last run's output starts with it (a summary
# line's time follows).
starts() {
   awk -v p="$1" 'index($0, p) == 1 { found = 1 } END { exit !found }' "$tmp/out" ||
      { echo "FAIL: [$LAST]: no line starting '$1'" >&2; status=1; }
}

# gone PID: the process has ended (a zombie not yet reaped counts as ended).
gone() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

# within SECONDS COMMAND...: the command succeeds before the time is up.
within() {
   local end=$(( $(date +%s) + $1 ))
   shift
   until "$@"; do
      [ "$(date +%s)" -le "$end" ] || return 1
      sleep 0.1
   done
}

lacks() {
   ! grep -qF -- "$1" "$tmp/out" || { echo "FAIL: [$LAST]: '$1' was printed" >&2; status=1; }
}

# runs N: the last run started N tests.
runs() {
   local n
   n=$(grep -c '^\[ RUN      \] ' "$tmp/out")
   [ "$n" = "$1" ] || { echo "FAIL: [$LAST]: $n tests started, not $1" >&2; status=1; }
}

# The whole program, each test in a child: the failures named with how they
# ended, and the hanging test's own child ended with it.
export RUNNER_CHECK_PIDS="$tmp/pids"
VEXTORA_TEST_TIMEOUT=3 run 1
runs 9
starts "[==========] 9 tests from 3 test suites ran."
has "[==========] Running 9 tests from 3 test suites." \
    "[  PASSED  ] 5 tests." \
    "[  FAILED  ] 4 tests, listed below:" \
    "[  FAILED  ] Failures.Fails" \
    "[  FAILED  ] Failures.Crashes (killed by SIGABRT (Aborted))" \
    "[  FAILED  ] Failures.ExitsMidTest (exited with status 3 before the test ended)" \
    "[  FAILED  ] Failures.Hangs (killed after the time limit of 3 s)" \
    " 4 FAILED TESTS" \
    "  YOU HAVE 1 DISABLED TEST" \
    "about to abort"
grep -q "a deliberate failure" "$tmp/out" || { echo "FAIL: the failure's message is not shown" >&2; status=1; }
lacks "another test ran in this process"
if [ -s "$tmp/pids" ]; then
   while read -r pid; do
      within 10 gone "$pid" || { echo "FAIL: the hanging test's child $pid lives on" >&2; status=1; kill -KILL "$pid"; }
   done <"$tmp/pids"
else
   echo "FAIL: the hanging test named no child" >&2
   status=1
fi
[ "$status" = 0 ] || cat "$tmp/out" >&2

# A filter of passing tests, death tests of both styles among them.
run 0 --gtest_filter='Isolation.*:Death.*'
runs 5
has "[  PASSED  ] 5 tests."
lacks "FAILED"

# A filter of a negative part alone selects every other test: each still
# in a process of its own.
run 0 --gtest_filter=-Failures.*
runs 5
has "[  PASSED  ] 5 tests."
lacks "another test ran in this process"

# One test runs here, as GoogleTest's own main runs it.
run 1 --gtest_filter=Failures.Fails
has "[==========] Running 1 test from 1 test suite." "[  FAILED  ] 1 test, listed below:"
lacks "a process of its own"

# Disabled tests, when asked for.
run 1 --gtest_also_run_disabled_tests --gtest_filter='*FailsWhenRun:Isolation.*'
runs 4
has "[  FAILED  ] Failures.DISABLED_FailsWhenRun" "[  PASSED  ] 3 tests."

# Each iteration of a repeat starts every test afresh.
run 0 --gtest_repeat=2 --gtest_filter='Isolation.*'
runs 6
has "Repeating all tests (iteration 2) . . ."
[ "$(grep -cxF "[  PASSED  ] 3 tests." "$tmp/out")" = 2 ] || { echo "FAIL: [$LAST]: not two passed iterations" >&2; status=1; }

# After the first failure no other test starts.
VEXTORA_TEST_JOBS=1 run 1 --gtest_fail_fast --gtest_filter='Failures.Fails:Isolation.*'
runs 1
has "[  SKIPPED ] 3 tests, listed below:" "[  SKIPPED ] Isolation.FirstStartsAfresh"

# The listing is GoogleTest's: nothing runs.
run 0 --gtest_list_tests
has "Failures." "  Fails" "  Hangs" "Isolation." "Death." "  ThreadsafeStyle"
lacks "[ RUN"

[ "$status" = 0 ] && echo "the isolated main reports as GoogleTest does"
exit "$status"
