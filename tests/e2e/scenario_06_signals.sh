#!/bin/bash
# Executed on its own (with run.sh's arguments), it makes the set-up itself.
[ "${E2E_READY:-}" = "$$" ] || . "$(dirname "$(readlink -f "$0")")/lib.sh" --alone "$0" "$@"
# Ending signals and a lost display, through the real program, many times.
# TERM, INT and HUP sent to a game in the menu, in play and at a game over
# end it promptly after its clean shutdown, killed by that signal (not an
# exit with status 128 + the signal, which a shell's wait cannot tell from
# it), never with an abort or a sanitizer report; a game in progress is left
# unsaved, a game over's score file is whole, and no stray file beside it or
# shared memory segment is left behind. A signal the game was started with
# ignored stays ignored. A start-up stuck for good in a library call still
# ends on the signal, by it, a few seconds on, saying so. The X server
# killed under a game in play ends it within seconds with one message and
# an exit with status 1.
# Several games run at once, each in a window of its own on an X server of
# this scenario's own; each try starts one game.

END_SIGNALS=(TERM INT HUP)
GAMES_PER_SIGNAL=2
SIGNAL_ROUNDS=4   # for each state: 4 rounds of 6 games, 24 tries
LOSS_ROUNDS=4
LOSS_GAMES=5      # 20 tries
WINDOW_PITCH_X=650
WINDOW_PITCH_Y=490
WAIT_LIMIT=30     # seconds for the screen to show a step's effect
END_LIMIT=10      # seconds from the signal or the loss to the end

SLOT_PID=()
SLOT_NOTE=()
SLOT_SENT_MS=()
SLOT_WIN=()
SLOT_DIR=()
SLOT_DISPLAY=()
SLOT_SEGMENT=()
OWN_XVFBS=()
SHARED_XVFB_PID=$XVFB_PID
SHARED_DISPLAY=$DISPLAY

# Every game and X server of this scenario goes too when it fails.
signals_cleanup() {
   local pid
   for pid in "${SLOT_PID[@]}" "${SLOT_NOTE[@]}" "${OWN_XVFBS[@]}"; do
      [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
   done
   [ "$XVFB_PID" != "$SHARED_XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
   XVFB_PID=$SHARED_XVFB_PID
   cleanup
}
trap signals_cleanup EXIT

# own_xvfb SIZE: an X server of the scenario's own, left in OWN_PID and
# OWN_DISPLAY; the shared server stays the current one. Without -noreset a
# server resets whenever its last client leaves (an xdotool or import run
# while no game is up), and a game that connects meanwhile has its
# connection reset and cannot start. No key is ever left held down in it:
# the keys go to windows that never have the focus, so by events sent to
# them (xdotool's XTEST presses, sent to the focused window, stay held in
# the server when that window goes before the release).
own_xvfb() {
   start_xvfb "$1" >/dev/null
   OWN_XVFBS+=("$XVFB_PID")
   OWN_PID=$XVFB_PID
   OWN_DISPLAY=$DISPLAY
   XVFB_PID=$SHARED_XVFB_PID
   export DISPLAY=$SHARED_DISPLAY
}

# end_xvfb PID SIGNAL: one of the scenario's own servers stopped and reaped.
end_xvfb() {
   local pid="$1" i
   kill -"$2" "$pid" 2>/dev/null
   wait "$pid" 2>/dev/null
   for i in "${!OWN_XVFBS[@]}"; do
      [ "${OWN_XVFBS[i]}" = "$pid" ] && unset "OWN_XVFBS[i]"
   done
}

# start_slot I [ENV ARGUMENTS]: a game in a fresh directory on $DISPLAY,
# run under END_NOTE (see lib.sh) with no storm, with the ending signals at
# their defaults (a script's background job starts with SIGINT ignored, and
# the game keeps ignoring what it was started ignoring). Waits for its window: the one new on the
# display.
start_slot() {
   local i="$1" dir before win="" pid=""
   shift
   dir=$(make_workdir "$SRC")
   before=$(xdotool search --name '^Vextora$' 2>/dev/null | sort)
   (cd "$dir" && exec perl -e "$END_NOTE" "$dir.pid" "$dir.end" - 0 0 0 \
      env --default-signal=TERM,INT,HUP "$@" "$BIN" >"$dir/stdout.log" 2>"$dir/stderr.log") &
   SLOT_NOTE[i]=$!
   SLOT_PID[i]=""
   SLOT_SENT_MS[i]=""
   SLOT_DIR[i]=$dir
   SLOT_DISPLAY[i]=$DISPLAY
   within "$WAIT_LIMIT" test -s "$dir.pid" ||
      fail "the game was not started within $WAIT_LIMIT seconds: $(cat "$dir/stderr.log")"
   pid=$(cat "$dir.pid") && [[ "$pid" =~ ^[0-9]+$ ]] || fail "end_note noted no pid: '$pid'"
   SLOT_PID[i]=$pid
   for _ in $(seq $((WAIT_LIMIT * 10))); do
      win=$(xdotool search --onlyvisible --name '^Vextora$' 2>/dev/null | sort |
            comm -13 <(echo "$before") - | head -1)
      [ -n "$win" ] && break
      kill -0 "${SLOT_PID[i]}" 2>/dev/null || fail "the game exited at start: $(cat "$dir/stderr.log")"
      sleep 0.1
   done
   [ -n "$win" ] || fail "no new window titled Vextora appeared within $WAIT_LIMIT seconds"
   SLOT_WIN[i]=$win
}

# use_slot I: the lib's helpers (shot, wait_end) act on that game.
use_slot() {
   GAME_PID=${SLOT_PID[$1]}
   GAME_WIN=${SLOT_WIN[$1]}
   GAME_DIR=${SLOT_DIR[$1]}
   export DISPLAY=${SLOT_DISPLAY[$1]}
}

# The menu and HUD panels as menu_shown and hud_shown look for them, with
# the panel images read once and a screenshot's pixels read in one run of
# convert: six games at once are looked at often. Each wanted pixel is
# "X,Y R,G,B", X and Y on the screen.
panel_pixels() {
   local img="$1" left="$2" top="$3" xy want
   shift 3
   for xy in "$@"; do
      want=$(asset_pixel "$img" "${xy%,*}" "${xy#*,}") || fail "cannot read pixel $xy of $img"
      [ "$want" = "255,0,255" ] || echo "$((left + ${xy%,*})),$((top + ${xy#*,})) $want"
   done
}
MENU_PIXELS=$(panel_pixels "$SRC/images/menu_bg.tga" 160 120 $MENU_POINTS) ||
   fail "cannot read the menu panel's pixels"
HUD_PIXELS=$(panel_pixels "$SRC/images/hud.tga" 160 240 $HUD_POINTS) || fail "cannot read the HUD's pixels"

# panel_in SHOT PIXELS: at least three of the wanted pixels are on the screen.
panel_in() {
   local xy want format="" seen=0 i=0 got=() out n=0
   while read -r xy want; do
      format+="%[fx:int(255*p{$xy}.r)],%[fx:int(255*p{$xy}.g)],%[fx:int(255*p{$xy}.b)]\n"
      n=$((n + 1))
   done <<<"$2"
   out=$(convert "$1" -format "$format" info:) || fail "convert cannot read the pixels of $1"
   out=$(checked_colours "$1" "$n" "$out") || fail "cannot read the pixels of $1"
   mapfile -t got <<<"$out"
   while read -r xy want; do
      close_colour "$want" "${got[i]:-}" && seen=$((seen + 1))
      i=$((i + 1))
   done <<<"$2"
   [ "$seen" -ge 3 ]
}

# Checks of the current game's screen, each on a screenshot of its own.
WAIT_SHOT=wait.png
screen_check() { shot "$GAME_DIR/$WAIT_SHOT" && "$@" "$GAME_DIR/$WAIT_SHOT"; }
menu_now() { screen_check panel_in_menu; }
hud_now() { screen_check panel_in_hud; }
panel_in_menu() { panel_in "$1" "$MENU_PIXELS"; }
panel_in_hud() { panel_in "$1" "$HUD_PIXELS"; }
# The rocket game's menu item: grey unless chosen, then pulsing tick by tick.
rocket_item() { pixel "$1" 300 250; }
rocket_chosen() { ! close_colour "$(rocket_item "$1")" "127,127,127" 10; }
rocket_chosen_now() { screen_check rocket_chosen; }
rocket_item_not() { [ "$(rocket_item "$2")" != "$1" ]; }
# A rocket game can be over before its HUD is looked for.
rocket_started() { [ -e "$GAME_DIR/rocketscore" ] || hud_now; }

# within SECONDS CHECK [ARGUMENTS]: CHECK passes within the time, tried
# again and again.
within() {
   local end=$((SECONDS + $1))
   until "${@:2}"; do
      [ "$SECONDS" -lt "$end" ] || return 1
      sleep 0.1
   done
}

# hold KEY CHECK: the key held down until CHECK passes, so that a game whose
# ticks come late still sees it; one press all the same.
hold() {
   local seen=0 out
   # xdotool warns of the focus on a display where no window has it; only
   # its failure is shown.
   out=$(timeout 10 xdotool keydown --window "$GAME_WIN" "$1" 2>&1) || fail "xdotool could not press $1: $out"
   within "$WAIT_LIMIT" "$2" || seen=1
   out=$(timeout 10 xdotool keyup --window "$GAME_WIN" "$1" 2>&1) || fail "xdotool could not release $1: $out"
   return $seen
}

# The shared memory segment that the game's window is shown through, by its
# id in the game's memory map; gone once the game and its X server let it go.
segment_of() { awk '$6 ~ /^\/SYSV/ { print $5; exit }' "/proc/$1/maps" 2>/dev/null; }
segment_gone() {
   local rc
   [[ "$1" =~ ^[0-9]+$ ]] || fail "not a segment id: '$1'"
   for _ in $(seq 50); do
      rc=0
      awk -v id="$1" '$2 == id { found = 1 } END { exit found ? 0 : 1 }' /proc/sysvipc/shm || rc=$?
      [ "$rc" = 1 ] && return 0
      [ "$rc" = 0 ] || fail "cannot read /proc/sysvipc/shm (awk status $rc)"
      sleep 0.1
   done
   return 1
}

# ready_slot I WHAT: the game shows its menu; its segment is noted.
ready_slot() {
   use_slot "$1"
   within "$WAIT_LIMIT" menu_now || fail "$2: no menu within $WAIT_LIMIT seconds"
   SLOT_SEGMENT[$1]=$(segment_of "$GAME_PID")
   [ -n "${SLOT_SEGMENT[$1]}" ] || fail "$2: no shared memory segment for the window"
}

# menu_ticked: the chosen item's pulse has moved on twice since this call:
# the game has run a tick after it saw the keys as they are now. The menu
# takes a key held across a tick with none held as the same press, so the
# next key waits for this (or a late game would never start).
menu_ticked() {
   local from
   for _ in 1 2; do
      shot "$GAME_DIR/tick.png"
      from=$(rocket_item "$GAME_DIR/tick.png")
      within "$WAIT_LIMIT" screen_check rocket_item_not "$from" || return 1
   done
}

# start_play I WHAT [rocket]: a normal game (or a rocket game) started from
# the menu.
start_play() {
   use_slot "$1"
   if [ "${3:-}" = rocket ]; then
      hold Down rocket_chosen_now || fail "$2: DOWN did not choose the rocket game"
      menu_ticked || fail "$2: the menu's pulse stopped"
      hold Return rocket_started || fail "$2: ENTER did not start the rocket game"
   else
      hold Return hud_now || fail "$2: no HUD after ENTER"
   fi
}

# What the game said, less the warnings that start-up may give.
said() { grep '^vextora:' <<<"$END_ERR" | grep -v '^vextora: warning:'; }

# send I SIGNAL: the signal sent to the game itself, the time noted.
send() {
   SLOT_SENT_MS[$1]=$(now_ms)
   kill -"$2" "${SLOT_PID[$1]}" || fail "cannot send SIG$2 to game $1"
}

# the_end HOW: "signal N" or "exit N" in words.
the_end() {
   case $1 in
      signal\ *) echo "killed by SIG$(kill -l "${1#signal }")" ;;
      exit\ *) echo "exit status ${1#exit }" ;;
      *) echo "'$1'" ;;
   esac
}

# ended I WHAT HOW: the game ended within END_LIMIT seconds of its signal
# (or of this call) as HOW says ("signal N" or "exit N"), with no report of
# a sanitizer, an abort, the library's signal handler, Xlib's own
# lost-connection handler or the shutdown's watchdog; no stray hidden file
# beside the score files and no shared memory segment left behind. Its
# stderr is left in END_ERR.
ended() {
   local i="$1" what="$2" want="$3" how from rc=0
   use_slot "$i"
   # No key was pressed through the server here (see own_xvfb), and the
   # display may be gone: nothing to release.
   from=${SLOT_SENT_MS[i]:-$(now_ms)}
   noted_end() {
      [ -s "$GAME_DIR.end" ] && return 0
      [ "$(now_ms)" -lt $((from + END_LIMIT * 1000)) ] || fail "$what: still running $END_LIMIT seconds on"
      return 1
   }
   wait_until $((END_LIMIT + 1)) noted_end || fail "$what: still running $END_LIMIT seconds on"
   wait "${SLOT_NOTE[i]}" || rc=$?
   SLOT_PID[i]=""
   SLOT_NOTE[i]=""
   [ -f "$GAME_DIR/stderr.log" ] || fail "$what: its stderr.log is missing"
   END_ERR=$(grep -v '^ALSA lib' "$GAME_DIR/stderr.log")
   [ "$rc" = 0 ] || fail "$what: end_note ended with status $rc: $END_ERR"
   how=$(cat "$GAME_DIR.end") || fail "$what: cannot read how the game ended"
   [ "$how" = "$want" ] || fail "$what: $(the_end "$how"), not $(the_end "$want"): $END_ERR"
   if grep -q -e 'Sanitizer' -e 'runtime error' -e 'DEADLYSIGNAL' -e 'Shutting down Allegro' \
      -e 'XIO' -e 'X connection' -e 'shutdown took over' <<<"$END_ERR"; then
      fail "$what: $END_ERR"
   fi
   local stray
   stray=$(find "$GAME_DIR" -mindepth 1 -maxdepth 1 -name '.*') || fail "$what: cannot look into $GAME_DIR"
   [ -z "$stray" ] || fail "$what: a stray file was left: $(ls -A "$GAME_DIR")"
   segment_gone "${SLOT_SEGMENT[i]}" || fail "$what: the window's shared memory segment was left behind"
}

no_score_files() {
   if [ -e "$1/highscore" ] || [ -e "$1/rocketscore" ]; then
      fail "$2: a score file was written: $(ls -A "$1")"
   fi
}

# game_over_seen I WHAT: the game over's score file is there, whole, and the
# menu is back showing that score as the last game. Returns 1 while the
# file is not there yet.
game_over_seen() {
   local what="$2" score
   use_slot "$1"
   [ -e "$GAME_DIR/rocketscore" ] || return 1
   within 10 menu_now || fail "$what: no menu after the game over"
   [ "$(stat -c %s "$GAME_DIR/rocketscore")" = 4 ] || fail "$what: rocketscore is not four bytes"
   score_in "$GAME_DIR/rocketscore"
   score=$SCORE
   rm -f "$GAME_DIR/${WAIT_SHOT%.png}.bmp"
   shows_text "$GAME_DIR/$WAIT_SHOT" 176 316 "Last game: $score (rocket)" ||
      fail "$what: the menu does not show the saved score $score as the last game"
   return 0
}

signal_of() { echo "${END_SIGNALS[$1 % ${#END_SIGNALS[@]}]}"; }

# signal_round STATE: two games for each signal side by side, brought to
# STATE (menu; play: a normal game; over: an idle rocket game, which the
# rocket ends), each sent its signal there: each game over as it comes.
signal_round() {
   local state="$1" n=$(( ${#END_SIGNALS[@]} * GAMES_PER_SIGNAL )) i left
   local what=() sent=()
   export DISPLAY=$SIGNAL_DISPLAY
   for ((i = 0; i < n; i++)); do
      what[i]="SIG$(signal_of "$i") in the $state (game $i)"
      start_slot "$i"
      xdotool windowmove "${SLOT_WIN[i]}" $(( i % 3 * WINDOW_PITCH_X )) $(( i / 3 * WINDOW_PITCH_Y )) ||
         fail "${what[i]}: cannot place the window"
   done
   for ((i = 0; i < n; i++)); do ready_slot "$i" "${what[i]}"; done
   case $state in
      play) for ((i = 0; i < n; i++)); do start_play "$i" "${what[i]}"; done ;;
      over) for ((i = 0; i < n; i++)); do start_play "$i" "${what[i]}" rocket; done ;;
   esac
   left=$n
   local end=$((SECONDS + 120))
   while [ "$left" -gt 0 ]; do
      for ((i = 0; i < n; i++)); do
         [ -n "${sent[i]:-}" ] && continue
         [ "$state" = over ] && ! game_over_seen "$i" "${what[i]}" && continue
         send "$i" "$(signal_of "$i")"
         sent[i]=1
         left=$((left - 1))
      done
      [ "$left" = 0 ] && break
      [ "$SECONDS" -lt "$end" ] || fail "$left idle rocket games did not end within 120 seconds"
      sleep 0.1
   done
   for ((i = 0; i < n; i++)); do
      ended "$i" "${what[i]}" "signal $(kill -l "$(signal_of "$i")")"
      [ -z "$(said)" ] || fail "${what[i]}: said $(said)"
      if [ "$state" = over ]; then
         [ -e "${SLOT_DIR[i]}/highscore" ] && fail "${what[i]}: the rocket game wrote highscore"
      else
         no_score_files "${SLOT_DIR[i]}" "${what[i]}"
      fi
   done
}

# The one line of a start-up whose clean end did not come.
BLOCKED_LINE="vextora: the clean end did not come within 3 s of the signal; ending at once"

# segment_marked PID: the window's shared memory segment is marked for
# removal (its mapping shows as deleted), which the game does right after
# the graphics mode is set; its id is left in MARKED_SEGMENT.
segment_marked() {
   MARKED_SEGMENT=$(awk '$6 ~ /^\/SYSV/ && $7 == "(deleted)" { print $5; exit }' "/proc/$1/maps" 2>/dev/null)
   [ -n "$MARKED_SEGMENT" ]
}

# blocked_round: a game for each ending signal whose start-up never comes
# back from installing the sound: ALSA opens its configuration in HOME,
# .asoundrc, and waits in that open for good when it is a FIFO that nobody
# writes. Its window is up, no menu is ever drawn. Sent its signal there, it
# ends a few seconds on, killed by that signal, with the one line saying so.
blocked_round() {
   local i n=${#END_SIGNALS[@]} home what=()
   for ((i = 0; i < n; i++)); do
      what[i]="SIG$(signal_of "$i") in a blocked start-up (game $i)"
      home="$E2E_TMP/home-blocked-$i"
      mkdir "$home" || fail "${what[i]}: cannot make its home"
      mkfifo "$home/.asoundrc" || fail "${what[i]}: cannot make the FIFO .asoundrc"
      cp "$E2E_TMP/home/.allegrorc" "$home/" || fail "${what[i]}: cannot copy .allegrorc"
      start_slot "$i" HOME="$home"
   done
   for ((i = 0; i < n; i++)); do
      use_slot "$i"
      within "$WAIT_LIMIT" segment_marked "$GAME_PID" ||
         fail "${what[i]}: the window's segment was not marked for removal within $WAIT_LIMIT seconds"
      SLOT_SEGMENT[i]=$MARKED_SEGMENT
      screen_check panel_in_menu && fail "${what[i]}: the menu is drawn: the start-up was not blocked"
      [ -p "$E2E_TMP/home-blocked-$i/.asoundrc" ] || fail "${what[i]}: .asoundrc is no longer a FIFO"
   done
   for ((i = 0; i < n; i++)); do send "$i" "$(signal_of "$i")"; done
   for ((i = 0; i < n; i++)); do
      ended "$i" "${what[i]}" "signal $(kill -l "$(signal_of "$i")")"
      [ "$(said)" = "$BLOCKED_LINE" ] || fail "${what[i]}: not the one line '$BLOCKED_LINE': $END_ERR"
      no_score_files "${SLOT_DIR[i]}" "${what[i]}"
   done
}

# loss_round: normal games in play, each on an X server of its own, which
# is then killed under it (every other one with SIGKILL, the rest with
# SIGTERM).
loss_round() {
   local i how servers=() what=()
   for ((i = 0; i < LOSS_GAMES; i++)); do
      what[i]="the display lost (game $i)"
      own_xvfb 800x600
      servers[i]=$OWN_PID
      export DISPLAY=$OWN_DISPLAY
      start_slot "$i"
   done
   for ((i = 0; i < LOSS_GAMES; i++)); do
      ready_slot "$i" "${what[i]}"
      start_play "$i" "${what[i]}"
   done
   for ((i = 0; i < LOSS_GAMES; i++)); do
      how=TERM
      [ $((i % 2)) = 1 ] && how=KILL
      SLOT_SENT_MS[i]=$(now_ms)
      end_xvfb "${servers[i]}" "$how"
   done
   for ((i = 0; i < LOSS_GAMES; i++)); do
      ended "$i" "${what[i]}" "exit 1"
      [ "$(said)" = "vextora: lost the connection to the display" ] ||
         fail "${what[i]}: not the one message: $END_ERR"
      no_score_files "${SLOT_DIR[i]}" "${what[i]}"
   done
}

own_xvfb 1950x980
SIGNAL_XVFB=$OWN_PID
SIGNAL_DISPLAY=$OWN_DISPLAY
for state in menu play over; do
   for _ in $(seq "$SIGNAL_ROUNDS"); do signal_round "$state"; done
   note "signals: $((SIGNAL_ROUNDS * GAMES_PER_SIGNAL)) games for each of ${END_SIGNALS[*]} in the $state"
done

# Started with SIGHUP ignored (as under nohup), a hang-up does not end the
# game: the SIGTERM sent after it ends it, by SIGTERM.
export DISPLAY=$SIGNAL_DISPLAY
start_slot 0 --ignore-signal=HUP
ready_slot 0 "SIGHUP ignored at start"
send 0 HUP
send 0 TERM
ended 0 "SIGHUP ignored at start" "signal 15"

blocked_round
note "signals: a start-up blocked for good ended by each of ${END_SIGNALS[*]}"
end_xvfb "$SIGNAL_XVFB" TERM

for _ in $(seq "$LOSS_ROUNDS"); do loss_round; done
note "the display lost under $((LOSS_ROUNDS * LOSS_GAMES)) games in play"
export DISPLAY=$SHARED_DISPLAY
trap cleanup EXIT
