# Helpers for driving the real program under Xvfb: start it in a scratch
# directory holding the assets, send keys with xdotool, read screenshots back,
# hear its sound through a capture file. Sourced by run.sh, and by each
# scenario run on its own (see e2e_alone); every function fails loudly with a
# message.
#
# Nothing here rests on how fast the machine is: a step waits, up to a
# generous limit, for what the screen (or the sound capture, or the process)
# shows, and a key meant as one press is held until the game shows that it
# saw it, then released. The display has key auto-repeat off, so a held key
# is one press however long it is held; keys go down and up through the
# server's XTEST, so a release works even when the window has gone.

E2E_TMP=""
XVFB_PID=""
GAME_PID=""
GAME_WIN=""
GAME_DIR=""
GAME_RC=""
SOUND=""
NO_SOUND_HOME=""

# fail MESSAGE: the run ends with the message. Called in a subshell (a
# command substitution, a pipeline, a process substitution, a background
# job), it ends the shell that runs the scenarios too, whose SIGTERM trap
# exits with status 1 through the cleanup: a helper that fails inside
# $(...) ends the run rather than leaving an empty value to be compared.
# The line goes to the run's stderr (E2E_STDERR, once set up), also from a
# helper whose caller has put its stderr aside.
fail() {
   echo "e2e: FAIL: $*" >&"${E2E_STDERR:-2}"
   [ "$BASHPID" = "$$" ] || kill -TERM "$$"
   exit 1
}

note() {
   echo "e2e: $*"
}

# A game still running when a run ends (after a failure) is killed outright:
# its clean end is not what is tested then, and a game left in whatever
# state the failure found it need not wait for that end.
cleanup() {
   [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
   [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
   [ -n "$E2E_TMP" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$E2E_TMP"
   return 0
}

# e2e_setup BIN SRC SCREEN_TEXT SOUND_CHECK: the set-up of a run, the same
# for run.sh and for a scenario run on its own: the programs and tools
# checked, a scratch directory that goes when the run ends however it ends,
# the homes and the Xvfb. E2E_READY then holds this shell's pid, which a
# scenario sourced by run.sh sees as its own.
e2e_setup() {
   [ "$#" = 4 ] ||
      fail "usage: $(basename "$0") PATH_TO_VEXTORA SOURCE_DIR PATH_TO_SCREEN_TEXT PATH_TO_SOUND_CHECK"
   BIN=$(readlink -f "$1") && [ -f "$BIN" ] && [ -x "$BIN" ] || fail "$1 is not an executable"
   SRC=$(readlink -f "$2") && [ -d "$SRC/images" ] && [ -d "$SRC/sounds" ] ||
      fail "$2 holds no images/ and sounds/"
   SCREEN_TEXT=$(readlink -f "$3") && [ -x "$SCREEN_TEXT" ] || fail "$3 is not an executable"
   SOUND_CHECK=$(readlink -f "$4") && [ -x "$SOUND_CHECK" ] || fail "$4 is not an executable"
   local tool
   for tool in Xvfb xdotool xset import convert xdpyinfo perl; do
      command -v "$tool" >/dev/null || fail "$tool is not installed"
   done
   # The X libraries keep allocations until exit; leak reports are for the
   # headless tests, not for the real program under X.
   export ASAN_OPTIONS=detect_leaks=0
   # A FAIL line goes to the run's own stderr even from a helper whose
   # stderr its caller has put aside.
   exec {E2E_STDERR}>&2
   E2E_TMP=$(mktemp -d) || fail "cannot make a scratch directory"
   trap cleanup EXIT
   trap 'exit 1' INT TERM   # so that the cleanup runs then too (and see fail)
   # A pipeline fails when any of its commands does: a tool that fails in
   # front of awk or tr is not read as an empty answer.
   set -o pipefail
   make_homes
   start_xvfb
   E2E_READY=$$
}

# e2e_alone SCENARIO BIN SRC SCREEN_TEXT SOUND_CHECK: a scenario executed on
# its own, which sources this file so from its first line: the set-up of a
# run, then the scenario itself, sourced again (its first line now finds
# the set-up done), and its result.
e2e_alone() {
   local scenario="$1"
   shift
   set -u
   e2e_setup "$@"
   note "running $(basename "$scenario")"
   . "$scenario"
   echo "e2e: $(basename "$scenario") passed"
   exit 0
}

# END_NOTE PIDFILE ENDFILE SIGNAL FROM_MS TO_MS EVERY_US COMMAND...: runs the
# command as its child (exec'd, so the signals go to the game's own pid) and
# sends it SIGNAL every EVERY_US microseconds from FROM_MS to TO_MS after the
# fork, or none for SIGNAL "-". The child's pid goes into PIDFILE once it is
# forked, "sent N" into PIDFILE.storm once the storm is over, and "signal N"
# or "exit N" into ENDFILE once the child has ended (a shell's wait could not
# tell the two apart); each file appears whole. The signals named in
# END_NOTE_IGNORE (comma-separated, e.g. TERM) are ignored in the child from
# its fork on, so that the storm never meets them at their default while
# the command (env, say) has yet to ignore them itself.
END_NOTE='
use strict;
use warnings;
use POSIX ();
use Time::HiRes ();
my ($pidfile, $endfile, $sig, $from_ms, $to_ms, $every_us, @command) = @ARGV;
sub put {
   my ($file, $text) = @_;
   open(my $fh, ">", "$file.new") or die "end_note: cannot write $file.new: $!\n";
   print $fh "$text\n";
   close($fh) or die "end_note: cannot write $file.new: $!\n";
   rename("$file.new", $file) or die "end_note: cannot rename $file.new: $!\n";
}
# Ignored from before the fork, so that the child never has them at their
# default, however late it runs after it.
$SIG{$_} = "IGNORE" for split(/,/, $ENV{END_NOTE_IGNORE} // "");
delete $ENV{END_NOTE_IGNORE};
my $start = Time::HiRes::time();
my $pid = fork();
defined $pid or die "end_note: cannot fork: $!\n";
if ($pid == 0) {
   no warnings "exec";
   exec { $command[0] } @command;
   print STDERR "end_note: cannot run $command[0]: $!\n";
   POSIX::_exit(127);
}
put($pidfile, $pid);
my ($sent, $status) = (0, undef);
while ($sig ne "-") {
   my $ms = (Time::HiRes::time() - $start) * 1000;
   last if $ms >= $to_ms;
   if (waitpid($pid, POSIX::WNOHANG()) == $pid) {
      $status = $?;
      last;
   }
   if ($ms >= $from_ms) {
      kill($sig, $pid) or last;
      $sent++;
   }
   Time::HiRes::usleep($every_us);
}
put("$pidfile.storm", "sent $sent");
if (!defined $status) {
   waitpid($pid, 0) == $pid or die "end_note: cannot wait for $pid: $!\n";
   $status = $?;
}
put($endfile, ($status & 127) ? "signal " . ($status & 127) : "exit " . ($status >> 8));
'

# now_ms: the wall clock in milliseconds.
now_ms() { date +%s%3N; }

# wait_until SECONDS COMMAND...: runs the command every tenth of a second
# until it succeeds (status 0) or the time is up (status 1).
wait_until() {
   local end=$(( $(now_ms) + $1 * 1000 ))
   shift
   until "$@"; do
      [ "$(now_ms)" -lt "$end" ] || return 1
      sleep 0.1
   done
}

# Xvfb picks a free display itself (-displayfd), so that a display in use
# that has no lock file here (one from another container or mount namespace)
# is never taken over. Fails, naming the reason, when it cannot start.
#
# -noreset: by default the server resets whenever its last client leaves,
# and a reset closes every connection still in its set-up; with this
# harness's short-lived clients (xdpyinfo, each xdotool and import) coming
# and going while the game connects, that made the game's start fail now
# and then. A reset would also undo "xset r off". Key auto-repeat is off so
# that a key held longer than the server's repeat delay (660 ms), as on a
# slow machine, still reaches the game as one press.
#
# start_xvfb [WIDTHxHEIGHT [XVFB OPTIONS]]: 800x600 unless given. The number
# is read from a file made new by the server itself: one left by an earlier
# server would otherwise be read before the new one has opened it.
start_xvfb() {
   local log="$E2E_TMP/xvfb.log" out="$E2E_TMP/xvfb.display" n=""
   rm -f "$out"
   Xvfb -displayfd 3 -screen 0 "${1:-800x600}x24" -nolisten tcp -noreset "${@:2}" 3>"$out" >"$log" 2>&1 &
   XVFB_PID=$!
   xvfb_named() {
      # The number is written with a newline once the server takes clients.
      [ -s "$out" ] && [ "$(tail -c 1 "$out")" = "" ] && return 0
      kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb could not start: $(tail -5 "$log")"
      return 1
   }
   wait_until 30 xvfb_named || fail "Xvfb named no display within 30 seconds: $(tail -5 "$log")"
   n=$(cat "$out") && [[ "$n" =~ ^[0-9]+$ ]] || fail "Xvfb named no display number: '$n'"
   export DISPLAY=":$n"
   xdpyinfo >/dev/null 2>&1 || fail "Xvfb's display $DISPLAY does not answer"
   xset r off || fail "cannot turn key auto-repeat off on $DISPLAY"
   local settings
   settings=$(xset q) || fail "cannot read the settings of $DISPLAY"
   grep -q 'auto repeat: *off' <<<"$settings" ||
      fail "key auto-repeat is still on: $(grep 'auto repeat' <<<"$settings")"
   note "Xvfb on display $DISPLAY, key auto-repeat off"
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
   mkdir "$E2E_TMP/home" "$NO_SOUND_HOME" || fail "cannot make the homes in $E2E_TMP"
   printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$SOUND" \
      >"$E2E_TMP/home/.asoundrc" || fail "cannot write the capturing .asoundrc"
   printf 'pcm.!default { type hw card 99 }\n' >"$NO_SOUND_HOME/.asoundrc" ||
      fail "cannot write the .asoundrc without a device"
   # The library's own settings, so that it takes the ALSA driver (and not
   # another it may find first) with the mixer's output that sound_check
   # reads: 44,100 frames a second, 16 bits, stereo.
   local home
   for home in "$E2E_TMP/home" "$NO_SOUND_HOME"; do
      printf '[sound]\ndigi_card = ALSA\nsound_freq = 44100\nsound_bits = 16\nsound_stereo = 1\n' \
         >"$home/.allegrorc" || fail "cannot write $home/.allegrorc"
   done
   export HOME="$E2E_TMP/home"
   unset XDG_CONFIG_HOME ALSA_CONFIG_PATH
}

# sound_size: the bytes of sound output captured so far (0 before the
# capture file is made).
sound_size() {
   local size
   if ! size=$(stat -c %s "$SOUND" 2>/dev/null); then
      [ -e "$SOUND" ] && fail "cannot read the size of $SOUND"
      size=0
   fi
   [[ "$size" =~ ^[0-9]+$ ]] || fail "the size of $SOUND reads '$size'"
   echo "$size"
}

# The capture's rate: 44,100 frames of two 16-bit values a second.
SOUND_BYTES_PER_SECOND=176400

# sound_written FROM SECONDS_DIVISOR: the capture holds at least 1/DIVISOR of
# a second of output past byte FROM.
sound_written() {
   local size
   size=$(sound_size) || fail "cannot read the size of the sound capture"
   [ "$size" -ge $(( $1 + SOUND_BYTES_PER_SECOND / $2 )) ]
}

# sound_started FROM: the output past byte FROM is no longer only silence
# (a tenth of a second of it at least, as `silent` wants).
sound_started() {
   sound_written "$1" 10 && ! silent -q "$1" "$(sound_size)"
}

# silent [-q] FROM TO: the capture holds only silence between the two byte
# offsets. heard [-q] SAMPLE FROM TO: the first sound that starts there is
# SAMPLE. Status 0 or 1, with the checker's word on it unless -q; the
# checker's own failure (status 2: an offset or a file it cannot read)
# fails the run.
silent() { sound_query silent "$@"; }
heard() { sound_query heard "$@"; }
sound_query() {
   local what="$1" quiet=0 rc=0 said
   shift
   [ "${1:-}" = -q ] && { quiet=1; shift; }
   [[ "${@: -2:1}" =~ ^[0-9]+$ && "${@: -1}" =~ ^[0-9]+$ ]] ||
      fail "sound_check $what: offsets '${@: -2:1}' and '${@: -1}' are not byte counts"
   said=$("$SOUND_CHECK" "$what" "$SOUND" "$@" 2>&1) || rc=$?
   [ "$rc" -le 1 ] || fail "sound_check $what $* failed with status $rc: $said"
   [ "$quiet" = 1 ] || [ -z "$said" ] || echo "$said"
   return "$rc"
}

# fired_quietly FROM TO: firing played nothing there. The only sounds the
# game may make meanwhile are its own of play: a power-up picked up, or an
# announcement as the bullets' hits raise the score (on a slow machine the
# firing lasts long enough for either).
fired_quietly() {
   silent "$1" "$2" && return 0
   heard "$SRC/sounds/powerup.wav" "$1" "$2" || heard "$SRC/sounds/newenemy.wav" "$1" "$2"
}

# A fresh working directory with the assets; extra arguments are files to leave out.
make_workdir() {
   local src="$1"; shift
   local dir f
   dir=$(mktemp -d "$E2E_TMP/work.XXXXXX") || fail "cannot make a working directory"
   cp -r "$src/images" "$src/sounds" "$dir/" || fail "cannot copy the assets into $dir"
   for f in "$@"; do
      [ -f "$dir/$f" ] || fail "$f, to be left out, is not among the assets"
      rm "$dir/$f" || fail "cannot leave $f out of $dir"
   done
   echo "$dir"
}

# The keys the scenarios use, all released whenever a game ends.
KEYS_USED="Up Down Left Right Shift_L Return Escape F1"

# key_down KEY... / key_up KEY...: through the server's XTEST, to the window
# that has the focus (the game's); a release needs no window at all, so a
# key is never left held when the game ends on its press.
key_down() { timeout 10 xdotool keydown "$@" || fail "xdotool could not press $*"; }
key_up() { timeout 10 xdotool keyup "$@" || fail "xdotool could not release $*"; }

# start_game BIN DIR [SECONDS]: runs the game in DIR, waits for its window,
# gives it the focus and waits for the first frame: every start shows the
# menu. The window is there before the images are loaded and the turned
# sprites made, which under the sanitizers on a busy machine can take many
# seconds: the menu may take up to SECONDS (120 unless given) after the window.
start_game() {
   local bin="$1" dir="$2" menu_limit="${3:-120}"
   GAME_DIR="$dir"
   rm -f "$SOUND"
   (cd "$dir" && exec "$bin" >"$dir/stdout.log" 2>"$dir/stderr.log") &
   GAME_PID=$!
   GAME_WIN=""
   game_window() {
      GAME_WIN=$(xdotool search --onlyvisible --name '^Vextora$' 2>/dev/null | head -1)
      [ -n "$GAME_WIN" ] && return 0
      kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited at start: $(cat "$dir/stderr.log")"
      return 1
   }
   wait_until 60 game_window || fail "no window titled Vextora appeared within 60 seconds"
   wait_until 30 focus_game || fail "the game's window did not get the focus"
   wait_shot "$E2E_TMP/first.png" "$menu_limit" menu_shown ||
      fail "the menu was not drawn within $menu_limit seconds of the window"
}

# focus_game: the game's window has the focus, which the keys go to.
focus_game() {
   timeout 10 xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null
   [ "$(xdotool getwindowfocus 2>/dev/null)" = "$GAME_WIN" ]
}

# wait_end SECONDS: waits for the game to end and leaves its exit status in
# GAME_RC ("timeout" when it is still running). Called in the shell that
# started the game, not in a $(...) subshell, which could not wait for it.
wait_end() {
   GAME_RC="timeout"
   if wait_until "$1" eval '! kill -0 "$GAME_PID" 2>/dev/null'; then
      wait "$GAME_PID"
      GAME_RC=$?
      GAME_PID=""
   fi
}

# wait_exit SECONDS: wait_end, then every key the scenarios use released on
# the display, so that none stays held for the next game.
wait_exit() {
   wait_end "$1"
   [ "$GAME_RC" = timeout ] || key_up $KEYS_USED
}

# shot FILE: a screenshot of the game window (the text reader's copy of an
# earlier one of the same name goes).
shot() {
   game_alive || fail "the game is no longer running: $(tail -5 "$GAME_DIR/stderr.log" 2>/dev/null)"
   rm -f "${1%.png}.bmp"
   timeout 30 import -window "$GAME_WIN" "$1" 2>/dev/null || fail "screenshot failed"
}

game_alive() {
   [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null
}

# wait_shot FILE SECONDS CHECK [ARGS...]: takes screenshots into FILE until
# `CHECK FILE ARGS...` holds for one (status 0) or the time is up (status 1,
# the last screenshot left in FILE). Fails when the game ends meanwhile.
wait_shot() {
   local file="$1" limit="$2"
   shift 2
   local end=$(( $(now_ms) + limit * 1000 ))
   while :; do
      shot "$file"
      "$1" "$file" "${@:2}" && return 0
      [ "$(now_ms)" -lt "$end" ] || return 1
      sleep 0.1
   done
}

# press KEY [SECONDS]: holds a key for a while, where what it does shows only
# over time (firing, thrust).
press() {
   game_alive || fail "the game is no longer running: $(tail -5 "$GAME_DIR/stderr.log" 2>/dev/null)"
   key_down "$1"
   sleep "${2:-0.15}"
   key_up "$1"
}

# press_until KEY FILE CHECK [ARGS...]: one press of KEY, held until a
# screenshot (left in FILE) shows what it did, so that however slowly the
# game runs it sees the key down in at least one tick. Status 1 when nothing
# showed within a minute.
press_until() {
   local key="$1" rc=0
   shift
   game_alive || fail "the game is no longer running: $(tail -5 "$GAME_DIR/stderr.log" 2>/dev/null)"
   key_down "$key"
   wait_shot "$1" 60 "${@:2}" || rc=1
   key_up "$key"
   [ "$rc" = 0 ] && menu_shown "$1" && settle_menu
   return $rc
}

# menu_pulse FILE: the colours of the three menu bars.
menu_pulse() { pixels "$1" 300,218 300,250 300,282 | tr '\n' ' '; }

# settle_menu: the menu acts once per press, and takes a key as pressed anew
# only after a tick that saw every key up; a release and the next press can
# both arrive between two ticks of a starved game, which then never acts on
# the second. So after a press in the menu (or one that led to it) this waits
# until the menu has run on: the highlight changes colour at every tick, and
# it is seen to change twice after the key was released.
settle_menu() {
   local f="$E2E_TMP/settle.png" before
   pulse_changed() { [ "$(menu_pulse "$1")" != "$before" ]; }
   for _ in 1 2; do
      shot "$f"
      before=$(menu_pulse "$f") || fail "cannot read the menu's highlight in $f"
      wait_shot "$f" 30 pulse_changed || fail "the menu's highlight stopped changing"
   done
}

# press_to_quit KEY: one press held until the game has ended (the menu ends
# the program at the press); its status is left in GAME_RC.
press_to_quit() {
   game_alive || fail "the game is no longer running: $(tail -5 "$GAME_DIR/stderr.log" 2>/dev/null)"
   key_down "$1"
   wait_exit 60
   key_up "$1"
}

# as_bmp FILE.png: the screenshot as the BMP that screen_text reads (made
# once for each screenshot; shot removes an earlier one). Its name in BMP.
as_bmp() {
   BMP="${1%.png}.bmp"
   [ -e "$BMP" ] || convert "$1" -type TrueColor "BMP3:$BMP" || fail "convert cannot make $BMP"
}

# window_size: the game window's size, "WIDTHxHEIGHT".
window_size() {
   local size
   size=$(timeout 10 xdotool getwindowgeometry "$GAME_WIN" | awk '/Geometry/ { print $2 }') &&
      [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || fail "cannot read the size of window $GAME_WIN: '$size'"
   echo "$size"
}

# pixel FILE X Y: prints the pixel as "R,G,B" (0..255).
pixel() { pixels "$1" "$2,$3"; }

# pixels FILE X,Y...: the pixels as "R,G,B", one a line, read in one go.
# Fails unless convert gives one colour for each.
pixels() {
   local f="$1" format="" xy out
   shift
   for xy in "$@"; do
      format+="%[fx:int(255*p{$xy}.r)],%[fx:int(255*p{$xy}.g)],%[fx:int(255*p{$xy}.b)]\n"
   done
   out=$(convert "$f" -format "$format" info:) || fail "convert cannot read the pixels of $f"
   checked_colours "$f" "$#" "$out"
}

# checked_colours FILE N TEXT: prints TEXT when it is N lines of "R,G,B".
checked_colours() {
   local lines=()
   mapfile -t lines <<<"$3"
   [ "${#lines[@]}" = "$2" ] || fail "read ${#lines[@]} colours of $1, not $2: '$3'"
   local c
   for c in "${lines[@]}"; do
      [[ "$c" =~ ^[0-9]+,[0-9]+,[0-9]+$ ]] || fail "not a colour read from $1: '$c'"
   done
   printf '%s\n' "$3"
}

# count_colour FILE X Y W H R G B TOL: pixels in the box within TOL of the
# colour in every channel. where_colour FILE X Y W H R G B TOL: their places,
# "X,Y" one a line. Both fail unless the box lies inside the screenshot.
# (screen_text reads them; ImageMagick's text dump of the box, read by awk,
# took tens of seconds a screenshot on a busy machine.)
count_colour() {
   local n
   n=$(colour_query --count "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8" "${9:-24}") &&
      [[ "$n" =~ ^[0-9]+$ ]] || fail "cannot count colours in $1: '$n'"
   echo "$n"
}
where_colour() { colour_query --where "$@"; }
colour_query() {
   local how="$1" f="$2" out
   shift 2
   as_bmp "$f"
   out=$("$SCREEN_TEXT" "$how" "$BMP" "$@" 2>&1) || fail "screen_text $how $BMP $* failed: $out"
   [ -z "$out" ] || echo "$out"
}


# shows_text FILE.png X Y TEXT [R G B]: the line is in the screenshot exactly
# as the library's default font draws it (black unless a colour is given).
# Status 0 or 1; a screenshot that screen_text cannot read fails the run.
shows_text() {
   local f="$1" rc=0
   shift
   as_bmp "$f"
   "$SCREEN_TEXT" "$BMP" "$@" 2>/dev/null || rc=$?
   [ "$rc" -le 1 ] || fail "screen_text cannot read $BMP (status $rc)"
   return "$rc"
}

# asset_pixel FILE X Y: a pixel of one of the game's TGA images, "R,G,B".
asset_pixel() {
   local out
   out=$(convert "$1" -auto-orient -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:) ||
      fail "convert cannot read the pixels of $1"
   checked_colours "$1" 1 "$out"
}

# The images do not change during a run: each pixel that a check compares
# with is read once (in the shell that runs the scenarios, not a subshell).
declare -A ASSET_PIXELS=()
cached_asset_pixel() {  # FILE X Y: leaves the pixel in ASSET_PIXEL
   local key="$1:$2,$3"
   [ -n "${ASSET_PIXELS[$key]:-}" ] || ASSET_PIXELS[$key]=$(asset_pixel "$1" "$2" "$3") ||
      fail "cannot read pixel $2,$3 of $1"
   ASSET_PIXEL=${ASSET_PIXELS[$key]}
}

# close_colour "R,G,B" "R,G,B" [TOL]: the two colours differ by at most TOL
# in every channel (16-bit colour loses the low bits).
close_colour() {
   local c
   for c in "$1" "$2"; do
      [[ "$c" =~ ^[0-9]+,[0-9]+,[0-9]+$ ]] || fail "not a colour to compare: '$c'"
   done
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
   local shot="$1" img="$2" left="$3" top="$4" x y seen=0 i=0
   shift 4
   local wants=() places=() got=()
   for xy in "$@"; do
      x=${xy%,*}; y=${xy#*,}
      cached_asset_pixel "$img" "$x" "$y"
      [ "$ASSET_PIXEL" = "255,0,255" ] && continue
      wants+=("$ASSET_PIXEL")
      places+=("$((left + x)),$((top + y))")
   done
   local colours
   colours=$(pixels "$shot" "${places[@]}") || fail "cannot read the pixels of $shot"
   mapfile -t got <<<"$colours"
   for ((i = 0; i < ${#wants[@]}; ++i)); do
      close_colour "${wants[i]}" "${got[i]:-}" && seen=$((seen + 1))
   done
   [ "$seen" -ge 3 ]
}

# colour_shown FILE R G B MIN TOL [X Y W H]: at least MIN pixels of the box
# (the play area unless given) are near the colour.
colour_shown() {
   local f="$1" r="$2" g="$3" b="$4" min="$5" tol="$6"
   local x="${7:-0}" y="${8:-30}" w="${9:-640}" h="${10:-410}" n
   n=$(count_colour "$f" "$x" "$y" "$w" "$h" "$r" "$g" "$b" "$tol") || fail "cannot count colours in $f"
   [ "$n" -ge "$min" ]
}

# bullets_shown FILE: the player's bullets are on the screen.
bullets_shown() {
   local r g b n
   cached_asset_pixel "$SRC/images/bullet2.tga" 6 6
   IFS=, read -r r g b <<<"$ASSET_PIXEL"
   n=$(count_colour "$1" 0 0 640 440 "$r" "$g" "$b" 20) || fail "cannot count colours in $1"
   [ "$n" -gt 3 ]
}

# bar_colour SHOT N: the colour of menu bar N, right of its text.
bar_colour() { pixel "$1" 300 $((218 + 32 * $2)); }
is_grey() { close_colour "$1" "127,127,127" 10; }
# item_selected SHOT N: menu item N is highlighted, the other two are grey.
item_selected() {
   local i colours bars=()
   colours=$(pixels "$1" 300,218 300,250 300,282) || fail "cannot read the menu bars of $1"
   mapfile -t bars <<<"$colours"
   for i in 0 1 2; do
      if [ "$i" = "$2" ]; then
         is_grey "${bars[i]:-}" && return 1
      else
         is_grey "${bars[i]:-}" || return 1
      fi
   done
   return 0
}

# file_state FILE: "absent", or the file's inode, and a plain file's time of
# change in nanoseconds and its bytes. A save writes the file where it
# stands, and a game over that does not beat the best writes the same bytes
# again: the time of that write still changes the state.
file_state() {
   local st bytes
   if [ -f "$1" ]; then
      st=$(stat -c %i:%.9Y "$1") || fail "cannot stat $1"
      bytes=$(od -An -tx1 "$1" | tr -d ' \n') || fail "cannot read $1"
      echo "$st:$bytes"
   elif [ -e "$1" ]; then
      st=$(stat -c %i:%F "$1") || fail "cannot stat $1"
      echo "$st"
   else
      echo absent
   fi
}

# score_in FILE: the four-byte score file's score, as a signed 32-bit
# number, in SCORE; fails unless the file is there and exactly four bytes.
score_in() {
   local bytes
   [ -f "$1" ] || fail "$1 is not a plain file"
   bytes=$(od -An -tx1 "$1" | tr -d ' \n') || fail "cannot read $1"
   [[ "$bytes" =~ ^[0-9a-f]{8}$ ]] || fail "$1 is not four bytes: '$bytes'"
   SCORE=$(( 0x$bytes ))
   [ "$SCORE" -lt $((1 << 31)) ] || SCORE=$(( SCORE - (1 << 32) ))
}

# logged FILE GREP_ARGUMENTS...: the file has a line that grep finds there
# (status 0) or not (1); a file that is missing or cannot be read fails the
# run, so that a check that something was not said cannot pass on it.
logged() {
   local file="$1" rc=0
   shift
   [ -f "$file" ] && [ -r "$file" ] || fail "$file is missing or cannot be read"
   grep -q "$@" "$file" || rc=$?
   [ "$rc" -le 1 ] || fail "grep $* $file failed with status $rc"
   return "$rc"
}

# start_normal_game SHOT [MESSAGE]: ENTER in the menu, held until the HUD
# shows (in SHOT), with "Normal game" selected; fails with the message when
# it does not. The state of the highscore file as the game starts is kept in
# PLAY_SCORE_STATE.
start_normal_game() {
   PLAY_SCORE_STATE=$(file_state "$GAME_DIR/highscore") || fail "cannot read the state of highscore"
   press_until Return "$1" hud_shown || fail "${2:-ENTER did not start a game: no HUD}"
}

# leave_normal_game SHOT: ESC from the normal game in play back to the menu
# (in SHOT), and leaving writes no score. A normal game that nobody flies
# well ends by itself within about a minute (its game over writes highscore
# and brings the menu back), and ESC in the menu would end the program: when
# a fresh screenshot already shows the menu, that game over must have
# written highscore, and a new game is started and left instead.
# GAME_ENDED_BY_ITSELF says which it was.
leave_normal_game() {
   GAME_ENDED_BY_ITSELF=0
   shot "$1"
   if ! hud_shown "$1"; then
      menu_shown "$1" || fail "neither the game nor the menu is shown"
      [ "$(file_state "$GAME_DIR/highscore")" != "$PLAY_SCORE_STATE" ] ||
         fail "the normal game went back to the menu without a game over writing highscore"
      note "the normal game had ended by itself; a new one is left instead"
      GAME_ENDED_BY_ITSELF=1
      start_normal_game "$1"
   fi
   press_until Escape "$1" menu_shown || fail "ESC did not return to the menu"
   [ "$(file_state "$GAME_DIR/highscore")" = "$PLAY_SCORE_STATE" ] ||
      fail "leaving the normal game wrote highscore"
}

# The menu panel or the HUD panel is on the screen.
MENU_POINTS="20,20 60,70 150,50 250,30 30,200"
HUD_POINTS="5,215 100,230 250,225 300,235 240,212"
menu_shown() { panel_shown "$1" "$SRC/images/menu_bg.tga" 160 120 $MENU_POINTS; }
hud_shown() { panel_shown "$1" "$SRC/images/hud.tga" 160 240 $HUD_POINTS; }

# game_cpu_ns: the time the game's main thread (its ticks and frames) has
# spent on a CPU so far, in nanoseconds.
game_cpu_ns() {
   local ns
   ns=$(awk '{ print $1 }' "/proc/$GAME_PID/schedstat") && [[ "$ns" =~ ^[0-9]+$ ]] ||
      fail "cannot read the game's CPU time: '$ns'"
   echo "$ns"
}

# rate_figure FILE Y SUFFIX: the number of the rate line "N SUFFIX" at (8, Y);
# nothing when the line cannot be read. A screenshot that screen_text
# cannot read fails the run.
rate_figure() {
   local rc=0
   as_bmp "$1"
   "$SCREEN_TEXT" --number "$BMP" 8 "$2" "$3" 2>/dev/null || rc=$?
   [ "$rc" -le 1 ] || fail "screen_text cannot read $BMP (status $rc)"
   return 0
}

# rate_sample FILE: the game's main thread's share of one core over the
# next two seconds, in per cent (in SAMPLE_SHARE), then a screenshot into
# FILE and its lps figure (in SAMPLE_LPS, empty when the line cannot be
# read). The figure shown counts the last whole second before the frame,
# which lies within the two measured seconds.
rate_sample() {
   local c0 t0 c1 t1
   c0=$(game_cpu_ns) && t0=$(date +%s%N) || fail "cannot start a rate sample"
   sleep 2
   c1=$(game_cpu_ns) && t1=$(date +%s%N) || fail "cannot end a rate sample"
   shot "$1"
   SAMPLE_SHARE=$(( (c1 - c0) * 100 / (t1 - t0) ))
   SAMPLE_LPS=$(rate_figure "$1" 16 lps) || fail "cannot read the lps line of $1"
}

# check_tick_rate FILE: the lps line reads about 50 (48 to 52) in most of
# the samples, taken one after another. One second alone decides nothing on
# a busy machine: a game starved for a moment runs its late ticks in a
# burst once it gets the CPU back, and the second counted then takes ticks
# from its neighbour (27 and 67 were seen with 16 busy loops on 8 cores,
# and 46 with 75 % of a core over the two seconds around it), while most
# seconds still read 50. A game whose ticks run at another rate reads that
# rate in every sample. So the check ends as soon as one side has
# RATE_VOTES samples and RATE_LEAD more than the other, either way: it
# passes when they read about 50 and fails when they do not (two starved
# moments, which may cost two votes each, do not outvote a true rate). A sample in which the game had less than RATE_FED_SHARE % of a
# core says little of its rate (figures from 13 to 109 were seen with 4 to
# 10 %) and has no vote. Should no verdict come within RATE_SAMPLE_LIMIT
# samples, the middle figure decides: of the samples with a vote, or of all
# when none had one. The screenshot of the last sample is left in FILE.
RATE_VOTES=5
RATE_LEAD=3
RATE_FED_SHARE=25
RATE_SAMPLE_LIMIT=30
about_50() { [ "$1" -ge 48 ] && [ "$1" -le 52 ]; }
# carried VOTES OTHERS: one side of the count has won it.
carried() { [ "$1" -ge "$RATE_VOTES" ] && [ $(( $1 - $2 )) -ge "$RATE_LEAD" ]; }
check_tick_rate() {
   local seen=() all=() fed=() near=0 off=0
   while ! carried "$near" "$off" && ! carried "$off" "$near"; do
      if [ "${#all[@]}" -ge "$RATE_SAMPLE_LIMIT" ]; then
         if [ "${#fed[@]}" -gt 0 ]; then
            middle_tick_rate "${fed[@]}"
         else
            middle_tick_rate "${all[@]}"
         fi
         return 0
      fi
      rate_sample "$1"
      [ -n "$SAMPLE_LPS" ] || fail "the lps line cannot be read"
      note "lps $SAMPLE_LPS with $SAMPLE_SHARE % of a core"
      seen+=("$SAMPLE_LPS ($SAMPLE_SHARE %)")
      all+=("$SAMPLE_LPS")
      [ "$SAMPLE_SHARE" -ge "$RATE_FED_SHARE" ] || continue
      fed+=("$SAMPLE_LPS")
      if about_50 "$SAMPLE_LPS"; then
         near=$((near + 1))
      else
         off=$((off + 1))
      fi
   done
   carried "$near" "$off" ||
      fail "the lps line does not read about 50 in most samples: ${seen[*]} (lps, share of a core)"
}

# middle_tick_rate FIGURE...: the middle one reads about 50.
middle_tick_rate() {
   local middle
   middle=$(printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p")
   note "no verdict in $RATE_SAMPLE_LIMIT samples on a busy machine; the middle lps figure of $* is $middle"
   about_50 "$middle" ||
      fail "the lps line does not read about 50 in most samples: $*, on a machine that seldom gave the game $RATE_FED_SHARE % of a core"
}

# Sourced with --alone by a scenario executed on its own.
if [ "${1:-}" = --alone ]; then
   shift
   e2e_alone "$@"
fi
