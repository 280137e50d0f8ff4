#!/bin/bash
# The e2e rate check (check_tick_rate in lib.sh) judges the rate the game's
# ticks really run at: with the tick period scaled by a shim preloaded into
# the real program (tick_period_shim.cpp; the game itself is not changed),
# a game at 40 or at 60 ticks a second fails the check, and one at 50
# passes it. Each rate runs in a set-up of its own, with its own Xvfb.
# The judgement is also checked alone, on samples fed to it.
# Usage: rate_check.sh PATH_TO_VEXTORA SOURCE_DIR PATH_TO_SCREEN_TEXT PATH_TO_SOUND_CHECK PATH_TO_SHIM
set -u
HERE=$(dirname "$(readlink -f "$0")")

# rate_check.sh --one RATE BIN SRC SCREEN_TEXT SOUND_CHECK SHIM: the game at
# RATE ticks a second through the rate check; status 0 when it passes.
if [ "${1:-}" = --one ]; then
   rate=$2
   shim=$(readlink -f "$7") && [ -f "$shim" ] || { echo "no shim at $7" >&2; exit 2; }
   . "$HERE/lib.sh"
   e2e_setup "$3" "$4" "$5" "$6"
   dir=$(make_workdir "$SRC")
   # The shim goes into the game alone, not into the tools that watch it.
   # The sanitizer build's runtime would otherwise refuse to come after it.
   game="$E2E_TMP/vextora-at-$rate"
   cat >"$game" <<WRAPPER || fail "cannot write $game"
#!/bin/sh
export LD_PRELOAD="$shim" E2E_TICK_PERIOD_SCALE="50/$rate"
export ASAN_OPTIONS="\${ASAN_OPTIONS:-}:verify_asan_link_order=0"
exec "$BIN" "\$@"
WRAPPER
   chmod +x "$game" || fail "cannot make $game executable"
   HOME="$NO_SOUND_HOME" start_game "$game" "$dir"
   logged "$dir/stderr.log" -F "tick period shim: install_int_ex period" ||
      fail "the shim did not scale the tick period: $(cat "$dir/stderr.log")"
   check_tick_rate "$dir/rate.png"
   echo "e2e: the rate check passed at $rate ticks a second"
   exit 0
fi

[ "$#" = 5 ] || { sed -n 8p "$0" >&2; exit 2; }
status=0

# judged WANT SAMPLE...: check_tick_rate, fed the samples ("LPS:SHARE") in
# turn, passes (WANT pass) or fails (WANT fail), and decides before it would
# take a sample "|". LIMIT, when set, stands for RATE_SAMPLE_LIMIT.
judged() {
   local want=$1 rc out
   shift
   out=$(bash -c '
      . "$1"
      shift
      RATE_SAMPLE_LIMIT=${LIMIT:-$RATE_SAMPLE_LIMIT}
      samples=("$@") taken=0
      rate_sample() {
         [ "${samples[taken]}" != "|" ] || fail "a sample past the decision was taken"
         SAMPLE_LPS=${samples[taken]%:*} SAMPLE_SHARE=${samples[taken]#*:}
         taken=$((taken + 1))
      }
      check_tick_rate unused' _ "$HERE/lib.sh" "$@" 2>&1)
   rc=$?
   if { [ "$want" = pass ] && [ "$rc" = 0 ]; } ||
      { [ "$want" = fail ] && [ "$rc" = 1 ] && grep -qF "not read about 50 in most samples" <<<"$out"; }; then
      return 0
   fi
   echo "rate_check: FAIL: samples $* should $want the check; status $rc: $out" >&2
   status=1
}

# The judgement alone, on samples as a busy machine gives them: one starved
# second among true ones decides nothing, nor do seconds the game hardly
# had the CPU in; a rate that is off in most decides.
judged pass 46:75 50:90 50:88 50:91 50:90 50:90 "|"
judged pass 27:40 67:40 50:45 50:40 46:40 52:41 50:40 50:42 50:40 "|"
judged pass 47:80 53:80 50:90 50:90 44:60 56:60 50:90 50:90 50:90 50:90 50:90 "|"
judged pass 109:4 13:7 50:60 46:75 87:5 50:60 50:60 50:60 50:60 "|"
# Starved moments that cost two votes each, five off votes in all before
# the fifth true one, still do not outvote the true rate.
judged pass 50:90 50:90 46:80 54:80 50:90 50:90 45:80 55:80 47:80 50:90 50:90 50:90 50:90 "|"
judged fail 40:95 40:94 40:95 40:96 40:95 "|"
judged fail 60:95 61:95 59:94 60:95 60:95 "|"
judged fail 52:5 50:8 40:60 49:3 40:60 40:60 40:60 40:60 "|"
judged fail 40:95 60:95 50:95 40:95 60:95 50:95 40:95 "|"
judged fail 46:90 50:90 47:90 50:90 53:90 50:90 54:90 50:90 45:90 46:90 53:90 "|"
# With no verdict by the limit, the middle figure: of the voting samples,
# else of all.
LIMIT=6 judged pass 109:4 13:7 50:10 50:9 49:8 87:5 "|"
LIMIT=6 judged fail 40:60 40:60 109:4 50:5 50:6 50:3 "|"
LIMIT=6 judged pass 50:60 50:60 40:4 40:5 40:6 40:3 "|"
LIMIT=6 judged fail 13:4 40:7 40:10 50:9 41:8 87:5 "|"

# most_near RATE FILE: most of the samples noted in FILE read within 2 of
# RATE, so that a failure came from the rate and not from something else.
most_near() {
   awk -v rate="$1" '/^e2e: lps [0-9]+ with/ { n++; d = $3 - rate; if (d >= -2 && d <= 2) near++ }
                     END { exit !(n > 0 && near * 2 > n) }' "$2"
}

# The real program at each rate.
for rate in 50 40 60; do
   out="$(mktemp)" || exit 1
   "$0" --one "$rate" "$@" >"$out" 2>&1
   rc=$?
   if [ "$rate" = 50 ]; then
      want="passed"
      [ "$rc" = 0 ] && grep -qF "the rate check passed at 50" "$out"
   else
      want="failed"
      [ "$rc" = 1 ] && grep -qF "e2e: FAIL: the lps line does not read about 50 in most samples" "$out" &&
         most_near "$rate" "$out"
   fi
   if [ "$?" = 0 ]; then
      echo "rate_check: at $rate ticks a second the rate check $want, as it should:"
      grep '^e2e: lps\|FAIL' "$out"
   else
      echo "rate_check: FAIL: at $rate ticks a second the rate check should have $want; status $rc:" >&2
      cat "$out" >&2
      status=1
   fi
   rm -f "$out"
done
exit "$status"
