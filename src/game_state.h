// The state of the game that the modules share: lives, score and mode, the
// unlock levels, the enemy spawn counter and the best score of each mode.
// The ship's own state is in player.h.
#pragma once

// The two modes, as `gamemode` holds them.
constexpr int NORMAL_GAME = 0;
constexpr int ROCKET_GAME = 1;

// Lives left besides the ship in play; below 0 while the menu shows (see
// in_menu), which is how the program starts and how every game ends.
extern int plives;
// The score of the game in play, or of the last game while the menu shows.
extern int pscore;
// NORMAL_GAME or ROCKET_GAME: the mode of the game in play, or of the last
// one (NORMAL_GAME before the first).
extern int gamemode;
// How many of the enemy unlock thresholds (`levels`) this game's score has
// passed; 0 at each game's start.
extern int pcurlevel;
// How many of the power-up unlock thresholds (`uplevels`) have been passed;
// never reset, so it carries over from one game to the next.
extern int pcuruplevel;
// Play ticks since the last enemy spawn, in both modes; -100 after a life is
// lost, a pause before the spawns go on. Never reset by a new game.
extern int spawncount;
// The best score of each mode: read from its file at start-up and raised
// whenever a game's score passes it.
extern int bestscore;
extern int bestrocketscore;

// Whether the menu is showing rather than a game.
inline bool in_menu() { return plives < 0; }

// The lives value while the menu shows: the program starts so, and the key
// that leaves a game sets it.
constexpr int MENU_SHOWING = -1;
