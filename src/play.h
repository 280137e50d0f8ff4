// A game in play: its start, the play tick and the play frame with its HUD.
#pragma once

#include <allegro.h>

// Play ticks, through games of both modes, since the last power-up spawn.
extern int powerup_count;

// A new game of the mode (NORMAL_GAME or ROCKET_GAME), from the menu.
void start_game(int mode);
void play_tick();
void play_frame();
void draw_hud_panel(BITMAP* dest);
