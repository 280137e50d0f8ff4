// The enemies' art and the power-up capsules: the drone, droid, turrets,
// rocket, asteroids and snake, and the five kinds of capsule the player picks up.
#pragma once

#include "gen_draw.h"

Bitmap make_drone();
Bitmap make_droid();
Bitmap make_turret();
Bitmap make_turret_droid();
Bitmap make_rocket();
Bitmap make_asteroid();
Bitmap make_small_asteroid();
Bitmap make_snake_head();
Bitmap make_snake_body();

Bitmap make_points();
Bitmap make_machine_gun();
Bitmap make_five_way();
Bitmap make_nuke();
Bitmap make_spiral();
