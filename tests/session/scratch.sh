#!/bin/bash
# The session runner writes its score files into a scratch directory under
# $TMPDIR and leaves nothing behind there: not after a whole run, not when
# SIGTERM or SIGINT stops it. When that directory cannot be made it stops
# with an error before the session, and writes no score file anywhere.
# Usage: scratch.sh RUNNER SOURCE_DIR
set -u
src=$(readlink -f "$2")
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The assets are copied, and the runner started from a directory of its own,
# so that a score file written beside either shows. The runner and the script
# are copied too, for an ordinary user to reach wherever the tree lies.
mkdir "$work/assets" "$work/cwd"
cp -r "$src/images" "$src/sounds" "$work/assets/"
cp "$1" "$work/session_runner"
cp "$src/tests/session/script.txt" "$work/script.txt"
runner="$work/session_runner"
cd "$work/cwd" || exit 1
no_score_files() {  # no_score_files CASE
   local d f
   for d in "$work/assets" "$work/cwd"; do
      for f in highscore rocketscore; do
         [ -e "$d/$f" ] && fail "$1: $d/$f was written"
      done
   done
}
empty_soon() {  # empty_soon DIR: nothing left in DIR within ten seconds
   local _
   for _ in $(seq 100); do
      [ -z "$(ls -A "$1")" ] && return 0
      sleep 0.1
   done
   return 1
}
# The scripted session ends a rocket game (which writes rocketscore) within
# its 3,000 ticks, then idles in the menu.
session=(--assets "$work/assets" --script "$work/script.txt")

mkdir "$work/tmp"
out=$(TMPDIR="$work/tmp" "$runner" "${session[@]}" --ticks 3000)
rc=$?
[ "$rc" = 0 ] || fail "a whole run: status $rc"
[[ "$out" == *"lives -1 mode 1"* ]] || fail "the session did not end a rocket game: $out"
[ -z "$(ls -A "$work/tmp")" ] || fail "a whole run left $(ls -A "$work/tmp") in TMPDIR"
no_score_files "a whole run"

# Stopped by a signal once the game over has written its score file in the
# scratch directory. Job control gives the background runner the default
# SIGINT rather than the ignored one of a script's background job.
set -m
for sig in TERM INT; do
   tmp="$work/tmp-$sig"
   mkdir "$tmp"
   TMPDIR="$tmp" "$runner" "${session[@]}" --ticks 1000000000 >/dev/null &
   pid=$!
   for _ in $(seq 600); do
      compgen -G "$tmp/vextora-session-*/rocketscore" >/dev/null && break
      sleep 0.1
   done
   compgen -G "$tmp/vextora-session-*/rocketscore" >/dev/null ||
      fail "SIG$sig: no rocketscore in a scratch directory under TMPDIR: $(ls -AR "$tmp")"
   kill -"$sig" "$pid"
   wait "$pid"
   rc=$?
   [ "$rc" = $((128 + $(kill -l "$sig"))) ] || fail "SIG$sig: status $rc"
   empty_soon "$tmp" || fail "SIG$sig left $(ls -A "$tmp") in TMPDIR"
   no_score_files "SIG$sig"
done
set +m

# refused CASE TMPDIR [COMMAND...]: the scratch directory cannot be made.
refused() {
   local case=$1 tmp=$2 out rc
   shift 2
   out=$(TMPDIR="$tmp" "$@" "$runner" "${session[@]}" --ticks 3000 2>"$work/err")
   rc=$?
   [ "$rc" = 2 ] || fail "$case: status $rc, not 2"
   [ -z "$out" ] || fail "$case: the session ran: $out"
   grep -qF "session_runner: cannot make a scratch directory under $tmp: " "$work/err" ||
      fail "$case: said '$(cat "$work/err")'"
   no_score_files "$case"
}
: >"$work/a-file"
refused "TMPDIR missing" "$work/missing"
refused "TMPDIR a file" "$work/a-file"
# A read-only TMPDIR stops only an ordinary user: as root, the runner runs as
# nobody, from a directory nobody may write.
mkdir "$work/read-only"
chmod 555 "$work/read-only"
if [ "$(id -u)" = 0 ]; then
   chmod 755 "$work"
   chmod 777 "$work/cwd"
   refused "TMPDIR read-only" "$work/read-only" setpriv --reuid=65534 --regid=65534 --clear-groups
else
   refused "TMPDIR read-only" "$work/read-only"
fi

[ "$status" = 0 ] && echo "no scratch files left, none written in their place"
exit $status
