# Helpers for driving the real program under Xvfb: start it in a scratch
# directory holding the assets, send keys with xdotool, read screenshots back,
# hear its sound through a capture file. Sourced by run.sh; every function
# fails loudly with a message.

E2E_TMP=""
XVFB_PID=""
GAME_PID=""
GAME_WIN=""
GAME_DIR=""
GAME_RC=""
SOUND=""
NO_SOUND_HOME=""

fail() {
   echo "e2e: FAIL: $*" >&2
   exit 1
}

note() {
   echo "e2e: $*"
}

cleanup() {
   [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
   [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
   [ -n "$E2E_TMP" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$E2E_TMP"
   return 0
}

# Xvfb picks a free display itself (-displayfd), so that a display in use
# that has no lock file here (one from another container or mount namespace)
# is never taken over. Fails, naming the reason, when it cannot start.
# start_xvfb [WIDTHxHEIGHT [XVFB OPTIONS]]: 800x600 unless given. The number
# is read from a file made new by the server itself: one left by an earlier
# server would otherwise be read before the new one has opened it.
start_xvfb() {
   local log="$E2E_TMP/xvfb.log" out="$E2E_TMP/xvfb.display" n=""
   rm -f "$out"
   Xvfb -displayfd 3 -screen 0 "${1:-800x600}x24" -nolisten tcp "${@:2}" 3>"$out" >"$log" 2>&1 &
   XVFB_PID=$!
   for _ in $(seq 100); do
      # The number is written with a newline once the server takes clients.
      [ "$(tail -c 1 "$out")" = "" ] && [ -s "$out" ] && { n=$(cat "$out"); break; }
      kill -0 "$XVFB_PID" 2>/dev/null ||
         fail "Xvfb could not start: $(tail -5 "$log")"
      sleep 0.1
   done
   [ -n "$n" ] || fail "Xvfb named no display within 10 seconds: $(tail -5 "$log")"
   export DISPLAY=":$n"
   xdpyinfo >/dev/null 2>&1 || fail "Xvfb's display $DISPLAY does not answer"
   note "Xvfb on display $DISPLAY"
}

# Everything runs with HOME in the scratch directory, so that no user's own
# configuration (the library's, ALSA's) is read or changed. Its .asoundrc
# makes ALSA's default device the file plugin over the null device: what the
# library's mixer plays lands in $SOUND, raw, as fast as the library's sound
# thread writes it (the null device keeps no time). NO_SOUND_HOME's makes the
# default device a card that does not exist: the library finds no device.
make_homes() {
   SOUND="$E2E_TMP/sound.raw"
   NO_SOUND_HOME="$E2E_TMP/home-no-sound"
   mkdir "$E2E_TMP/home" "$NO_SOUND_HOME"
   printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$SOUND" \
      >"$E2E_TMP/home/.asoundrc"
   printf 'pcm.!default { type hw card 99 }\n' >"$NO_SOUND_HOME/.asoundrc"
   # The library's own settings, so that it takes the ALSA driver (and not
   # another it may find first) with the mixer's output that sound_check
   # reads: 44,100 frames a second, 16 bits, stereo.
   local home
   for home in "$E2E_TMP/home" "$NO_SOUND_HOME"; do
      printf '[sound]\ndigi_card = ALSA\nsound_freq = 44100\nsound_bits = 16\nsound_stereo = 1\n' \
         >"$home/.allegrorc"
   done
   export HOME="$E2E_TMP/home"
   unset XDG_CONFIG_HOME ALSA_CONFIG_PATH
}

# sound_size: the bytes of sound output captured so far.
sound_size() {
   stat -c %s "$SOUND" 2>/dev/null || echo 0
}

# silent FROM TO: the capture holds only silence between the two byte
# offsets. heard SAMPLE FROM TO: the first sound that starts there is SAMPLE.
silent() { "$SOUND_CHECK" silent "$SOUND" "$@"; }
heard() { "$SOUND_CHECK" heard "$SOUND" "$@"; }

# A fresh working directory with the assets; extra arguments are files to leave out.
make_workdir() {
   local src="$1"; shift
   local dir
   dir=$(mktemp -d "$E2E_TMP/work.XXXXXX")
   cp -r "$src/images" "$src/sounds" "$dir/"
   for f in "$@"; do rm -f "$dir/$f"; done
   echo "$dir"
}

# start_game BIN DIR: runs the game in DIR, waits for its window.
start_game() {
   local bin="$1" dir="$2"
   GAME_DIR="$dir"
   rm -f "$SOUND"
   (cd "$dir" && exec "$bin" >"$dir/stdout.log" 2>"$dir/stderr.log") &
   GAME_PID=$!
   GAME_WIN=""
   for _ in $(seq 100); do
      GAME_WIN=$(xdotool search --onlyvisible --name '^Vextora$' 2>/dev/null | head -1)
      [ -n "$GAME_WIN" ] && break
      kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited at start: $(cat "$dir/stderr.log")"
      sleep 0.1
   done
   [ -n "$GAME_WIN" ] || fail "no window titled Vextora appeared"
   xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || true
   sleep 0.5
}

# wait_exit SECONDS: waits for the game to end and leaves its exit status in
# GAME_RC ("timeout" when it is still running). Called in the shell that
# started the game, not in a $(...) subshell, which could not wait for it.
wait_exit() {
   local limit="$1"
   GAME_RC="timeout"
   for _ in $(seq $((limit * 10))); do
      if ! kill -0 "$GAME_PID" 2>/dev/null; then
         wait "$GAME_PID"
         GAME_RC=$?
         GAME_PID=""
         return 0
      fi
      sleep 0.1
   done
}

stop_game() {
   [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
   GAME_PID=""
}

# shot FILE: a screenshot of the game window.
shot() {
   game_alive || fail "the game is no longer running: $(tail -5 "$GAME_DIR/stderr.log" 2>/dev/null)"
   timeout 15 import -window "$GAME_WIN" "$1" 2>/dev/null || fail "screenshot failed"
}

game_alive() {
   [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null
}

# pixel FILE X Y: prints the pixel as "R,G,B" (0..255).
pixel() {
   convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# count_colour FILE X Y W H R G B TOL: pixels in the box within TOL of the colour.
count_colour() {
   local f="$1" x="$2" y="$3" w="$4" h="$5" r="$6" g="$7" b="$8" tol="${9:-24}"
   convert "$f" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
      awk -v r="$r" -v g="$g" -v b="$b" -v t="$tol" -F'[()]' '
         NR > 1 { split($2, c, ","); dr = c[1] - r; dg = c[2] - g; db = c[3] - b;
                  if (dr*dr <= t*t && dg*dg <= t*t && db*db <= t*t) n++ }
         END { print n + 0 }'
}

# press KEY [SECONDS]: holds a key for a while so that several ticks see it.
press() {
   game_alive || fail "the game is no longer running: $(tail -5 "$GAME_DIR/stderr.log" 2>/dev/null)"
   timeout 10 xdotool keydown --window "$GAME_WIN" "$1" 2>/dev/null
   sleep "${2:-0.15}"
   timeout 10 xdotool keyup --window "$GAME_WIN" "$1" 2>/dev/null
   sleep 0.15
}

window_size() {
   xdotool getwindowgeometry "$GAME_WIN" | awk '/Geometry/ { print $2 }'
}

# shows_text FILE.png X Y TEXT [R G B]: the line is in the screenshot exactly
# as the library's default font draws it (black unless a colour is given).
shows_text() {
   local f="$1"; shift
   local bmp="${f%.png}.bmp"
   [ -e "$bmp" ] || convert "$f" -type TrueColor "BMP3:$bmp"
   "$SCREEN_TEXT" "$bmp" "$@" 2>/dev/null
}

# asset_pixel FILE X Y: a pixel of one of the game's TGA images, "R,G,B".
asset_pixel() {
   convert "$1" -auto-orient -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# close_colour "R,G,B" "R,G,B" [TOL]: the two colours differ by at most TOL
# in every channel (16-bit colour loses the low bits).
close_colour() {
   local IFS=,
   set -- $1 $2 "${3:-12}"
   local d
   for d in $(( $1 - $4 )) $(( $2 - $5 )) $(( $3 - $6 )); do
      [ "${d#-}" -le "$7" ] || return 1
   done
}

# panel_shown SHOT IMAGE LEFT TOP X,Y...: most of the given opaque pixels of
# a panel image, drawn with its corner at (LEFT, TOP), are on the screen.
panel_shown() {
   local shot="$1" img="$2" left="$3" top="$4" x y want got seen=0
   shift 4
   for xy in "$@"; do
      x=${xy%,*}; y=${xy#*,}
      want=$(asset_pixel "$img" "$x" "$y")
      [ "$want" = "255,0,255" ] && continue
      got=$(pixel "$shot" $((left + x)) $((top + y)))
      close_colour "$want" "$got" && seen=$((seen + 1))
   done
   [ "$seen" -ge 3 ]
}

# wait_for_colour SECONDS R G B MIN TOL [X Y W H]: takes screenshots until at
# least MIN pixels of the play area are near the colour; the last one is left
# in $E2E_TMP/last.png. Fails when the time runs out.
wait_for_colour() {
   local limit="$1" r="$2" g="$3" b="$4" min="$5" tol="$6"
   local x="${7:-0}" y="${8:-30}" w="${9:-640}" h="${10:-410}" n
   for _ in $(seq $((limit * 2))); do
      shot "$E2E_TMP/last.png"
      n=$(count_colour "$E2E_TMP/last.png" "$x" "$y" "$w" "$h" "$r" "$g" "$b" "$tol")
      [ "$n" -ge "$min" ] && return 0
      sleep 0.5
   done
   return 1
}

# bullets_shown FILE: the player's bullets are on the screen.
bullets_shown() {
   local r g b
   IFS=, read -r r g b <<<"$(asset_pixel "$SRC/images/bullet2.tga" 6 6)"
   [ "$(count_colour "$1" 0 0 640 440 "$r" "$g" "$b" 20)" -gt 3 ]
}

# The menu panel or the HUD panel is on the screen.
MENU_POINTS="20,20 60,70 150,50 250,30 30,200"
HUD_POINTS="5,215 100,230 250,225 300,235 240,212"
menu_shown() { panel_shown "$1" "$SRC/images/menu_bg.tga" 160 120 $MENU_POINTS; }
hud_shown() { panel_shown "$1" "$SRC/images/hud.tga" 160 240 $HUD_POINTS; }
