# The program opens a 640 x 480 window titled "Vextora" showing the two rate
# lines, and stops with status 1 naming a missing image.

dir=$(make_workdir "$SRC")
start_game "$BIN" "$dir"
for _ in $(seq 30); do
   [ "$(window_size)" = "640x480" ] && break
   sleep 0.1
done
[ "$(window_size)" = "640x480" ] || fail "window is $(window_size), not 640x480"
sleep 1.5   # the rate figures are sampled once a second
shot "$dir/start.png"
# "N fps" at (8,8) and "N lps" at (8,16): black glyphs on white cells.
for y in 8 16; do
   white=$(count_colour "$dir/start.png" 8 "$y" 40 8 255 255 255)
   black=$(count_colour "$dir/start.png" 8 "$y" 40 8 0 0 0)
   [ "$white" -gt 100 ] || fail "no white cells of the rate line at y $y ($white)"
   [ "$black" -gt 20 ] || fail "no black glyphs in the rate line at y $y ($black)"
done
# The ticks run at 50 a second: the "lps" line reads about 50.
lps_ok=0
for n in 48 49 50 51 52; do
   shows_text "$dir/start.png" 8 16 "$n lps" && lps_ok=1
done
[ "$lps_ok" = 1 ] || fail "the lps line does not read about 50"
stop_game

dir=$(make_workdir "$SRC" images/turret.tga images/hud.tga)
(cd "$dir" && "$BIN" >"$dir/out.log" 2>&1)
rc=$?
[ "$rc" = 1 ] || fail "missing images: exit status $rc, not 1"
grep -q "images/turret.tga" "$dir/out.log" || fail "message does not name images/turret.tga: $(cat "$dir/out.log")"
grep -q "images/hud.tga" "$dir/out.log" || fail "message does not name images/hud.tga"
grep -q "$dir" "$dir/out.log" || fail "message does not name the directory"
