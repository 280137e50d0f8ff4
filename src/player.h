// The ship: its state, motion, controls and weapons, and the score files.
#pragma once

#include <allegro.h>

// Best scores between runs: "highscore" (normal game) and "rocketscore"
// (rocket game), four bytes each, a big-endian signed 32-bit integer.
void load_highscore();
void save_highscore();

// Ship state.
extern fixed px, py;      // centre, world pixels
extern fixed pxs, pys;    // velocity per tick
extern fixed pangle;      // heading, 256.0 a turn, kept within one turn
extern fixed pthrust;     // acceleration along the heading
extern int phealth;
