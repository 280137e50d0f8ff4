// The state of the game that the modules share.
#include "game_state.h"

int plives = MENU_SHOWING;
int pscore = 0;
int gamemode = NORMAL_GAME;
int pcurlevel = 0;
int pcuruplevel = 0;
int spawncount = 0;
int bestscore = 0;
int bestrocketscore = 0;
