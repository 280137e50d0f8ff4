#!/bin/bash
# Executed on its own (with run.sh's arguments), it makes the set-up itself.
[ "${E2E_READY:-}" = "$$" ] || . "$(dirname "$(readlink -f "$0")")/lib.sh" --alone "$0" "$@"
# Ending signals that meet the library's start. A storm of SIGTERM from 5 to
# 55 ms after the game is started, while it runs its start-up, ends it by
# SIGTERM every time: never a crash, an abort or a sanitizer report. Started
# with SIGTERM ignored, the game lives through the same storm, shows its
# menu and is ended by the SIGINT sent then, by SIGINT. A start stuck in the
# library, on an X server that takes the connection and never answers, ends
# by the signal within a few seconds, saying so; one on an X server that
# closes every connection stops trying the start again and ends by it.

# Eight storms from 5 to 55 ms after the start, then storms of the same
# length that begin later, so that some meet each step of the start-up
# (the sanitizers' own start, the library's, the window's) on a fast or a
# slow machine alike.
STORM_STARTS_MS="5 5 5 5 5 5 5 5 20 40 60 80 100 130 160 200 250 300 400 500"
STORM_LENGTH_MS=50
IGNORED_TRIES=3
STORM_EVERY_US=500
START_LIMIT=120   # seconds for a game that lives on to show its menu
END_LIMIT=8       # seconds from the last signal to the end
# The one line of a start whose clean end did not come within its bound.
BLOCKED_LINE="vextora: the clean end did not come within 3 s of the signal; ending at once"

# start_stormed DIR SIGNAL FROM_MS [IGNORED]: a game in DIR on $DISPLAY
# under END_NOTE (see lib.sh), with a storm of SIGNAL from FROM_MS to
# STORM_LENGTH_MS later, the ending signals at their defaults (a script's
# background job starts with SIGINT ignored) but for IGNORED, which the game
# is started with ignored. Waits for its pid; the storm wrapper's pid is
# left in STORM_PID.
start_stormed() {
   local dir="$1" sig="$2" from="$3" ignored="${4:-}" pid defaults=TERM,INT,HUP
   local signals=(--default-signal="$defaults")
   if [ -n "$ignored" ]; then
      defaults=$(tr , '\n' <<<"$defaults" | grep -vx "$ignored" | paste -sd,)
      signals=(--default-signal="$defaults" --ignore-signal="$ignored")
   fi
   (cd "$dir" && END_NOTE_IGNORE="$ignored" exec perl -e "$END_NOTE" "$dir.pid" "$dir.end" "$sig" \
      "$from" $((from + STORM_LENGTH_MS)) "$STORM_EVERY_US" \
      env "${signals[@]}" "$BIN" >"$dir/stdout.log" 2>"$dir/stderr.log") &
   STORM_PID=$!
   wait_until 30 test -s "$dir.pid" || fail "the game was not started within 30 seconds"
   pid=$(cat "$dir.pid") && [[ "$pid" =~ ^[0-9]+$ ]] || fail "the storm noted no pid: '$pid'"
   GAME_PID=$pid
   GAME_DIR=$dir
}

# storm_over DIR: how many signals the storm sent, once it is over.
storm_over() {
   wait_until 30 test -s "$1.pid.storm" || fail "the storm did not end within 30 seconds"
   local sent
   sent=$(cat "$1.pid.storm") && [[ "$sent" =~ ^sent\ [0-9]+$ ]] || fail "the storm said '$sent'"
   echo "${sent#sent }"
}

# ended_by DIR WHAT HOW SECONDS: the game in DIR ended within SECONDS as HOW
# says ("signal N" or "exit N"), with no report of a sanitizer, a crash, an
# abort or the library's own signal handler. Its stderr is left in END_ERR.
ended_by() {
   local dir="$1" what="$2" want="$3" rc=0 how
   wait_until "$4" test -s "$dir.end" || fail "$what: still running $4 seconds on"
   wait "$STORM_PID" || rc=$?
   GAME_PID=""
   [ -f "$dir/stderr.log" ] || fail "$what: its stderr.log is missing"
   END_ERR=$(grep -v '^ALSA lib' "$dir/stderr.log")
   [ "$rc" = 0 ] || fail "$what: the storm wrapper ended with status $rc: $END_ERR"
   how=$(cat "$dir.end") || fail "$what: cannot read how the game ended"
   [ "$how" = "$want" ] || fail "$what: ended by '$how', not '$want': $END_ERR"
   if grep -q -e 'Sanitizer' -e 'runtime error' -e 'DEADLYSIGNAL' -e 'Shutting down Allegro' \
      -e 'Segmentation' -e 'Abort' <<<"$END_ERR"; then
      fail "$what: $END_ERR"
   fi
}

# The storms while the game starts, the signals not ignored. A game that
# the first signal killed had not reached its own code yet (the default
# action ended it); the others took theirs.
tries=0 by_the_first=0
for from in $STORM_STARTS_MS; do
   tries=$((tries + 1))
   what="a SIGTERM storm from $from ms after the start (try $tries)"
   dir=$(make_workdir "$SRC")
   start_stormed "$dir" TERM "$from"
   sent=$(storm_over "$dir")
   [ "$sent" -gt 0 ] || fail "$what: the game had ended before the storm began: $(cat "$dir/stderr.log")"
   ended_by "$dir" "$what" "signal 15" "$END_LIMIT"
   # Nothing to say, but that the clean end was overdue where the library's
   # start took longer than its bound on a busy machine.
   said=$(grep '^vextora:' <<<"$END_ERR" | grep -v '^vextora: warning:' | grep -vxF "$BLOCKED_LINE")
   [ -z "$said" ] || fail "$what: said $END_ERR"
   [ "$sent" = 1 ] && by_the_first=$((by_the_first + 1))
done
note "SIGTERM storms at the start ended the game by SIGTERM $tries times of $tries" \
   "($((tries - by_the_first)) of them after it had taken its own handling)"

# The same storm with SIGTERM ignored at start: the game lives on.
for i in $(seq "$IGNORED_TRIES"); do
   what="a SIGTERM storm with SIGTERM ignored (try $i)"
   dir=$(make_workdir "$SRC")
   start_stormed "$dir" TERM 5 TERM
   sent=$(storm_over "$dir")
   [ "$sent" -gt 0 ] || fail "$what: the game had ended before the storm began: $(cat "$dir/stderr.log")"
   GAME_WIN=""
   stormed_window() {
      [ -s "$GAME_DIR.end" ] && fail "$what: the game ended by '$(cat "$GAME_DIR.end")': $(cat "$GAME_DIR/stderr.log")"
      GAME_WIN=$(xdotool search --onlyvisible --name '^Vextora$' 2>/dev/null | head -1)
      [ -n "$GAME_WIN" ]
   }
   wait_until "$START_LIMIT" stormed_window || fail "$what: no window within $START_LIMIT seconds"
   wait_shot "$dir/menu.png" "$START_LIMIT" menu_shown || fail "$what: no menu within $START_LIMIT seconds"
   kill -INT "$GAME_PID" || fail "$what: cannot send SIGINT"
   ended_by "$dir" "$what" "signal 2" "$END_LIMIT"
done
note "with SIGTERM ignored the game lived through the storm $IGNORED_TRIES times, and SIGINT ended it"

# A false X server: a listener on a display's socket of its own, noting
# each connection in its log. It takes the first number from 600 on whose
# socket it can make (not one of a real server, which has a lock file; not
# one that another run of this scenario took meanwhile) and says which.
# "hold" keeps every connection and never answers, so that the library's
# start waits for good; "refuse" closes each at once, so that every try of
# the start fails, and each try is one connection in the log.
LISTENERS=()
LISTENER='
use strict;
use warnings;
use IO::Socket::UNIX;
use IO::Handle;
my ($mode, $log) = @ARGV;
my ($server, $n);
for my $try (600 .. 699) {
   next if -e "/tmp/.X$try-lock" || -e "/tmp/.X11-unix/X$try";
   $server = IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => "/tmp/.X11-unix/X$try", Listen => 16);
   if ($server) { $n = $try; last; }
}
defined $n or die "false X: no display number from 600 to 699 is free\n";
open(my $fh, ">", $log) or die "false X: cannot write $log: $!\n";
$fh->autoflush(1);
print $fh "listening $n\n";
my @held;
while (my $client = $server->accept()) {
   if ($mode eq "hold") { push @held, $client; } else { close($client); }
   print $fh "connection\n";
}
'
LISTENER_NUMBERS=()
# The false X servers stopped and their sockets gone.
stop_listeners() {
   local pid n
   for pid in "${LISTENERS[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
   for n in "${LISTENER_NUMBERS[@]}"; do rm -f "/tmp/.X11-unix/X$n"; done
   LISTENERS=() LISTENER_NUMBERS=()
}
listeners_cleanup() {
   stop_listeners
   [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
   cleanup
}
trap listeners_cleanup EXIT
mkdir -p /tmp/.X11-unix || fail "cannot make /tmp/.X11-unix"

# false_x MODE: a false X server started, its display number in FALSE_X
# and its log in FALSE_X_LOG.
false_x() {
   FALSE_X_LOG="$E2E_TMP/false-x-$1.log"
   perl -e "$LISTENER" "$1" "$FALSE_X_LOG" &
   LISTENERS+=($!)
   wait_until 30 grep -q '^listening [0-9]*$' "$FALSE_X_LOG" 2>/dev/null ||
      fail "the false X server ($1) did not start"
   FALSE_X=$(awk '/^listening/ { print $2; exit }' "$FALSE_X_LOG") && [[ "$FALSE_X" =~ ^[0-9]+$ ]] ||
      fail "the false X server ($1) named no display: '$FALSE_X'"
   LISTENER_NUMBERS+=("$FALSE_X")
}

# connections: how many the false X server has had so far.
connections() { grep -c '^connection$' "$FALSE_X_LOG"; }

# An X server that takes the connection and never answers.
false_x hold
had=0
for sig in TERM INT HUP; do
   what="SIG$sig in a start on an X server that never answers"
   dir=$(make_workdir "$SRC")
   DISPLAY=":$FALSE_X" start_stormed "$dir" - 0
   had=$((had + 1))
   connected() { [ "$(connections)" -ge "$had" ]; }
   wait_until 60 connected || fail "$what: the game never connected"
   kill -"$sig" "$GAME_PID" || fail "$what: cannot send SIG$sig"
   ended_by "$dir" "$what" "signal $(kill -l "$sig")" "$END_LIMIT"
   [ "$(grep '^vextora:' <<<"$END_ERR")" = "$BLOCKED_LINE" ] ||
      fail "$what: not the one line '$BLOCKED_LINE': $END_ERR"
done
note "a start stuck on an X server that never answers ended by each of TERM, INT and HUP"

# An X server that closes every connection: the library's start is tried
# five times over 1.5 s. A signal after the first try ends the tries (one
# more may be under way as it comes), and the game ends by it without a
# word of a failed start. A game that got through all its tries before the
# signal went is started again.
false_x refuse
what="SIGTERM while the library's start is tried again"
for try in 1 2 3; do
   dir=$(make_workdir "$SRC")
   from=$(connections)
   DISPLAY=":$FALSE_X" start_stormed "$dir" - 0
   tried() { [ "$(connections)" -gt "$from" ]; }
   wait_until 60 tried || fail "$what: the game never tried to connect"
   kill -TERM "$GAME_PID" || fail "$what: cannot send SIGTERM"
   sent_at=$(connections)
   wait_until "$END_LIMIT" test -s "$dir.end" || fail "$what: still running $END_LIMIT seconds on"
   [ "$(cat "$dir.end")" = "exit 1" ] && { ended_by "$dir" "$what" "exit 1" 1; continue; }
   ended_by "$dir" "$what" "signal 15" "$END_LIMIT"
   grep -q '^vextora: cannot start the game library' <<<"$END_ERR" &&
      fail "$what: said the start failed: $END_ERR"
   [ "$(connections)" -le $((sent_at + 1)) ] ||
      fail "$what: the tries went on: $((sent_at - from)) before the signal, $(( $(connections) - from )) in all"
   note "SIGTERM after $((sent_at - from)) of the library's tries ended them, and the game by SIGTERM"
   break
done
[ "$(cat "$dir.end")" = "signal 15" ] || fail "$what: every game got through its tries before the signal"
stop_listeners
trap cleanup EXIT
