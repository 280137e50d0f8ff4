// The player's side of the art: the ship's recolouring mask, both kinds of
// bullet, and the menu and play panels drawn over the backdrop.
#pragma once

#include "gen_draw.h"

Bitmap make_player_mask();
Bitmap make_player_bullet();
Bitmap make_enemy_bullet();
Bitmap make_menu_panel();
Bitmap make_hud();
