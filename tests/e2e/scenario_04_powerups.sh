# An idle normal game: a power-up appears inside its pulsing ring.

dir=$(make_workdir "$SRC")
start_game "$BIN" "$dir"
press Return
# The ring starts cyan, (5, 250, 250), and turns red as the power-up ages;
# the background's green stays below 80 while the ship points along +x.
ring() { count_colour "$1" 0 30 640 410 100 200 200 100; }
ring_pixels() {  # the places of the ring-coloured pixels
   convert "$1" -crop 640x410+0+30 +repage -depth 8 txt:- | awk -F'[()]' '
      NR > 1 { split($2, c, ","); if (c[1] <= 200 && c[2] >= 100 && c[3] >= 100) print $1 }'
}
found=0
for _ in $(seq 60); do
   shot "$dir/ring1.png"
   if [ "$(ring "$dir/ring1.png")" -ge 20 ]; then
      sleep 0.3
      shot "$dir/ring2.png"
      # The ring grows by a pixel every other tick: its pixels move.
      cmp -s <(ring_pixels "$dir/ring1.png") <(ring_pixels "$dir/ring2.png") ||
         { found=1; break; }
   fi
   sleep 0.5
done
[ "$found" = 1 ] || fail "no power-up with a pulsing ring appeared in a normal game"
press Escape
sleep 0.3
press Escape
wait_exit 10
[ "$GAME_RC" = 0 ] || fail "ESC in the menu: exit status $GAME_RC, not 0"
