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
extern int phealth;       // 40 at a game's start; a contact taking it below 0 costs a life
extern int pweapon;       // 0 standard, else the power-up kind 2..5 that granted it
extern int pweptime;      // firing ticks left on a special weapon

// Unlock thresholds of enemy kinds and power-up kinds.
constexpr int ENEMY_LEVELS = 7;
constexpr int POWERUP_LEVELS = 5;
extern const int levels[ENEMY_LEVELS];
extern const int uplevels[POWERUP_LEVELS];

constexpr int SHIP_RADIUS = 12;
constexpr int START_X = 640;
constexpr int START_Y = 512;

// Weapons by the power-up kind that grants them.
enum Weapon { STANDARD = 0, MACHINE_GUN = 2, FIVE_WAY = 3, NUKE = 4, SPIRAL = 5 };

// The ship at rest at its start point, heading along +x with no thrust.
void reset_ship();

void player_update();
void player_control();
