#!/bin/bash
# The session runner refuses every bad argument and every bad script line:
# status 2, a message saying what is wrong (for a script line with the file
# and the line number) and no session (no digest). The edges of each range
# are accepted.
# Usage: refusals.sh RUNNER SOURCE_DIR
set -u
runner=$(readlink -f "$1") src=$(readlink -f "$2")
# From the assets, so that a session wrongly started would run there.
cd "$src" || exit 1
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
status=0

# refused MESSAGE ARGS...: the runner stops with status 2 and MESSAGE.
refused() {
   local want=$1; shift
   local out rc
   out=$("$runner" "$@" 2>"$tmp/err")
   rc=$?
   if [ "$rc" != 2 ] || ! grep -qF -- "session_runner: $want" "$tmp/err" || [ -n "$out" ]; then
      echo "FAIL: [$*]: status $rc, said '$(head -c 300 "$tmp/err")', printed '$out';" \
           "wanted status 2 and '$want'" >&2
      status=1
   fi
}

# accepted ARGS...: the runner runs the session and prints its digest.
accepted() {
   local out rc
   out=$("$runner" --assets "$src" --quiet "$@" 2>"$tmp/err")
   rc=$?
   if [ "$rc" != 0 ] || ! [[ "$out" =~ ^digest\ [0-9a-f]{16}$ ]]; then
      echo "FAIL: [$*]: status $rc, printed '$out', said '$(cat "$tmp/err")'" >&2
      status=1
   fi
}

# script NAME BAD_LINE: a script whose third line is BAD_LINE, after a
# comment and a good line.
script() {
   printf '# a comment\n10 UP,LSHIFT\n%s\n5 -\n' "$2" >"$tmp/$1"
   echo "$tmp/$1"
}

ticks="a whole number from 0 to 1000000000"
seeds="a whole number from 0 to 4294967295"
for bad in abc 300x "" " 5" "5 " +5 -1 0x10 1e3 1000000001 99999999999999999999999; do
   refused "--ticks must be $ticks, not '$bad'" --ticks "$bad"
done
for bad in abc -1 1.5 4294967296 " 7"; do
   refused "--seed must be $seeds, not '$bad'" --seed "$bad"
done
for option in --seed --ticks --script; do
   refused "$option needs a value" "$option"
done
refused "--assets needs a value" --ticks 1 --assets
refused "unknown argument '--bogus'" --bogus
refused "unknown argument 'extra'" --ticks 5 extra
refused "unknown argument '-q'" -q
refused "--seed given twice" --seed 1 --seed 2
refused "--quiet given twice" --quiet --quiet
refused "--assets given twice" --assets "$src" --assets "$src"

# Only a regular file is a script: a directory or a device is not read as
# an empty or an endless one, and a pipe is not waited on.
mkfifo "$tmp/fifo"
refused "$src/tests: not a regular file" --script "$src/tests"
refused "/dev/zero: not a regular file" --script /dev/zero
refused "$tmp/fifo: not a regular file" --script "$tmp/fifo"
refused "$tmp/missing: No such file or directory" --script "$tmp/missing"

line_ticks="the tick count must be a whole number from 1 to 1000000000"
n=0
while IFS='|' read -r line want; do
   n=$((n + 1))
   f=$(script "bad$n" "$line")
   refused "$f:3: $want" --script "$f"
done <<EOF
abc -|$line_ticks, not 'abc'
0 -|$line_ticks, not '0'
-5 UP|$line_ticks, not '-5'
300x UP|$line_ticks, not '300x'
1000000001 UP|$line_ticks, not '1000000001'
UP 30|$line_ticks, not 'UP'
30|no inputs after the tick count (- for none)
30 UP extra|'extra' after the inputs
30 UP, LEFT|'LEFT' after the inputs
30 - -|'-' after the inputs
30 FIRE|unknown input 'FIRE' (the inputs are LEFT RIGHT UP DOWN LSHIFT ESC ENTER F1 J_LEFT J_RIGHT J_UP J_DOWN J_B0 J_B1, or - for none)
30 up|unknown input 'up'
30 -,UP|unknown input '-'
30 UP,,LEFT|an empty input name in 'UP,,LEFT'
30 UP,|an empty input name in 'UP,'
30 ,UP|an empty input name in ',UP'
30 UP,LEFT,UP|input 'UP' given twice
EOF
f=$(script long "30 UP$(printf ' %.0s' $(seq 300))")
refused "$f:3: longer than 256 characters" --script "$f"
# A long run of zero bytes with no newline: refused at its first line.
head -c 1000000 /dev/zero >"$tmp/zeros"
refused "$tmp/zeros:1: longer than 256 characters" --script "$tmp/zeros"

# The edges that are allowed.
accepted --ticks 0
accepted --ticks 1 --seed 0
accepted --ticks 1 --seed 4294967295
accepted --ticks 007
printf '1000000000 -\n' >"$tmp/longest_run"
accepted --ticks 2 --script "$tmp/longest_run"
: >"$tmp/empty"
accepted --ticks 2 --script "$tmp/empty"
# Blank and comment lines, blanks around the words, a line of exactly 256
# characters and a last line without a newline.
{
   printf '\n   \n#%255s\n' ""
   printf '\t 5  UP,LEFT,J_B0 \t\n'
   printf '%s' "3 J_LEFT,J_RIGHT,J_UP,J_DOWN,J_B1,LEFT,RIGHT,UP,DOWN,LSHIFT,ESC,ENTER,F1,J_B0"
} >"$tmp/edges"
accepted --ticks 10 --script "$tmp/edges"

[ "$status" = 0 ] && echo "every refusal and every edge as expected"
exit $status
