#!/bin/bash
# Executed on its own (with run.sh's arguments), it makes the set-up itself.
[ "${E2E_READY:-}" = "$$" ] || . "$(dirname "$(readlink -f "$0")")/lib.sh" --alone "$0" "$@"
# Faults at start-up, through the real program, one process per case: it
# stops with status 1 and a clear message naming what failed (never a signal
# or a sanitizer report), and a score file that is not a plain file neither
# blocks the start nor gets written.

# The program run to its end in DIR with a time limit; its status in
# CASE_RC, what it printed on stderr in CASE_ERR. Extra arguments are put
# before it (an env command, say). As root it runs as an ordinary user, so
# that without a display the library cannot take a console for one.
run_to_end() {
   local dir="$1"; shift
   cp "$BIN" "$dir/vextora" || fail "cannot copy the program into $dir"
   local as_user=()
   if [ "$(id -u)" = 0 ]; then
      chown -R 65534:65534 "$dir" || fail "cannot give $dir to the ordinary user"
      as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
   fi
   (cd "$dir" && timeout 60 "$@" "${as_user[@]}" ./vextora >"$dir/out.log" 2>"$dir/err.log" </dev/null)
   CASE_RC=$?
   CASE_ERR=$(cat "$dir/err.log") || fail "cannot read what the program said in $dir"
}

# expect_refusal WHAT PATTERN: status 1, the pattern in the message, nothing
# from a sanitizer or a signal.
expect_refusal() {
   local what="$1" pattern="$2"
   [ "$CASE_RC" = 1 ] || fail "$what: exit status $CASE_RC, not 1: $CASE_ERR"
   grep -q -e "$pattern" <<<"$CASE_ERR" || fail "$what: message lacks '$pattern': $CASE_ERR"
   if grep -q -e 'Sanitizer' -e 'runtime error' -e 'DEADLYSIGNAL' <<<"$CASE_ERR"; then
      fail "$what: crashed: $CASE_ERR"
   fi
}

# No display: one line saying what failed, however the display is missing.
absent=":$((40000 + RANDOM % 20000))"
while [ -e "/tmp/.X11-unix/X${absent#:}" ]; do absent=":$((40000 + RANDOM % 20000))"; done
for how in unset empty absent; do
   dir=$(make_workdir "$SRC")
   case $how in
      unset) run_to_end "$dir" env -u DISPLAY ;;
      empty) run_to_end "$dir" env DISPLAY= ;;
      absent) run_to_end "$dir" env DISPLAY="$absent" ;;
   esac
   expect_refusal "no display ($how)" '^vextora: '
   [ "$(wc -l <"$dir/err.log")" = 1 ] || fail "no display ($how): not one line: $CASE_ERR"
   grep -q -e 'display' <<<"$CASE_ERR" || fail "no display ($how): does not say what failed: $CASE_ERR"
done

# A picture of the given size in one colour where the score's font belongs.
for size in 1x1 8x8 4000x4000; do
   dir=$(make_workdir "$SRC")
   convert -size "$size" xc:black "tga:$dir/images/testfont.tga" || fail "cannot make a $size picture"
   run_to_end "$dir"
   expect_refusal "font of $size" 'images/testfont.tga ('
done

# A font picture with too few glyph cells for the score's digits.
dir=$(make_workdir "$SRC")
convert -size 60x12 xc:black -fill none -stroke yellow -draw 'rectangle 0,0 9,11' \
   -draw 'rectangle 9,0 18,11' "tga:$dir/images/testfont.tga" || fail "cannot make a font picture"
run_to_end "$dir"
expect_refusal "font of two cells" 'images/testfont.tga (holds 2 glyph cells'

# An image cut short, and one whose header declares 65535 x 65535 pixels.
dir=$(make_workdir "$SRC")
head -c 5000 "$SRC/images/menu_bg.tga" >"$dir/images/menu_bg.tga" || fail "cannot cut an image short"
printf '\0\0\2\0\0\0\0\0\0\0\0\0\377\377\377\377\40\0' >"$dir/images/asteroid.tga" ||
   fail "cannot write a huge image's header"
run_to_end "$dir"
expect_refusal "image cut short" 'images/menu_bg.tga (ends before its pixel data'
expect_refusal "image of a huge size" 'images/asteroid.tga (declares 65535 x 65535'
grep -q "$dir" <<<"$CASE_ERR" || fail "broken images: the directory is not named: $CASE_ERR"

# Score files that are not plain files: the game starts at once, shows 0 for
# them, leaves by ESC with status 0, and they are as they were.
dir=$(make_workdir "$SRC")
mkfifo "$dir/highscore" || fail "cannot make a FIFO highscore"
mkdir "$dir/rocketscore" || fail "cannot make a directory rocketscore"
start_game "$BIN" "$dir"
shot "$dir/menu.png"
shows_text "$dir/menu.png" 176 332 "Best normal game: 0" || fail "a FIFO score file does not read as 0"
shows_text "$dir/menu.png" 176 348 "Best rocket game: 0" || fail "a directory score file does not read as 0"
press_to_quit Escape
[ "$GAME_RC" = 0 ] || fail "leaving with a FIFO score file: exit status $GAME_RC"
[ -p "$dir/highscore" ] || fail "the FIFO score file was replaced"
[ -d "$dir/rocketscore" ] || fail "the directory score file was replaced"
inside=$(ls -A "$dir/rocketscore") || fail "cannot list the directory score file"
[ -z "$inside" ] || fail "the directory score file was changed: $inside"

# A sample that is not a plain file, and a font picture far wider than the
# world (96 glyph cells of 14 pixels in one row, 1441 x 22): the game starts
# without waiting on the sample, warns naming it, and plays.
dir=$(make_workdir "$SRC" sounds/shoot.wav)
mkfifo "$dir/sounds/shoot.wav" || fail "cannot make a FIFO sample"
cells=()
for i in $(seq 0 95); do cells+=(-draw "rectangle $((i * 15)),0 $((i * 15 + 15)),21"); done
convert -size 1441x22 xc:black -fill none -stroke yellow "${cells[@]}" "tga:$dir/images/testfont.tga" ||
   fail "cannot make a font picture"
start_game "$BIN" "$dir"
start_normal_game "$dir/play.png" "no game in play with a FIFO sample and a wide font"
grep -q "warning: cannot load $dir/sounds/shoot.wav (not a regular file); playing without it" \
   "$dir/stderr.log" || fail "no warning naming the FIFO sounds/shoot.wav: $(cat "$dir/stderr.log")"
leave_normal_game "$dir/left.png"
press_to_quit Escape
[ "$GAME_RC" = 0 ] || fail "leaving with a FIFO sample and a wide font: exit status $GAME_RC, not 0"

# No sound device at all: the library's auto-detection falls back on its
# silent driver and reports success; the game says so and plays. ALSA's
# default device is a card that does not exist and the OSS device is not
# there, whatever the machine has.
home="$E2E_TMP/home-no-device"
mkdir -p "$home" || fail "cannot make $home"
printf 'pcm.!default { type hw card 99 }\n' >"$home/.asoundrc" || fail "cannot write $home/.asoundrc"
printf '[sound]\noss_driver = %s/no-dsp\n' "$home" >"$home/.allegrorc" || fail "cannot write $home/.allegrorc"
dir=$(make_workdir "$SRC")
HOME="$home" start_game "$BIN" "$dir"   # waits until the menu is drawn
grep -q "^vextora: warning: found no sound device.*; playing without sound$" "$dir/stderr.log" ||
   fail "no warning that no sound device was found: $(cat "$dir/stderr.log")"
logged "$dir/stderr.log" "cannot start the sound" && fail "the silent driver taken as a failure"
press_to_quit Escape
[ "$GAME_RC" = 0 ] || fail "leaving without a sound device: exit status $GAME_RC, not 0"

# A sample whose header declares a gigabyte of sample data, in a sparse file
# that long, so that the library's loader would read and convert the lot
# (a black window for many seconds, and a gigabyte of memory or more): it
# is refused before the loader sees it, with a warning naming it, and the
# menu comes up as soon as it would without that sample.
dir=$(make_workdir "$SRC")
wav="$dir/sounds/shoot.wav"
# 16-bit mono PCM at 22,050 frames a second, a data chunk of 2^30 bytes.
printf 'RIFF\044\0\0\100WAVEfmt \020\0\0\0\001\0\001\0\042\126\0\0\104\254\0\0\002\0\020\0data\0\0\0\100' \
   >"$wav" || fail "cannot write the header of a huge sample"
truncate -s $((44 + (1 << 30))) "$wav" || fail "cannot make a sparse sample of a gigabyte"
[ "$(od -An -tx1 -j 40 -N 4 "$wav" | tr -d ' \n')" = 00000040 ] ||
   fail "the huge sample's header does not declare 2^30 bytes of data"
start_game "$BIN" "$dir" 30
grep -q "^vextora: warning: cannot load $dir/sounds/shoot.wav (declares .*); playing without it$" \
   "$dir/stderr.log" || fail "no warning naming the huge sounds/shoot.wav: $(cat "$dir/stderr.log")"
press_to_quit Escape
[ "$GAME_RC" = 0 ] || fail "leaving with a huge sample: exit status $GAME_RC, not 0"
