// The ship: its state, motion, controls and weapons, and the score files.
#pragma once

#include <allegro.h>

// Best scores between runs: "highscore" (normal game) and "rocketscore"
// (rocket game), four bytes each, a big-endian signed 32-bit integer.
void load_highscore();
void save_highscore();
