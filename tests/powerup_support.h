// Helpers shared by the power-up tests: half a pixel, and how many power-ups
// the list holds.
#pragma once

#include "list.h"
#include "powerup.h"

#include <allegro.h>

constexpr fixed HALF = 1 << 15;  // half a pixel in 16.16

inline int powerups() { return list_length(powerup_list); }
