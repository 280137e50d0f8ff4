// The state of the game that the modules share.
#include "game_state.h"

int plives = -1;
int pscore = 0;
int gamemode = 0;
int pcurlevel = 0;
int pcuruplevel = 0;
int spawncount = 0;
int bestscore = 0;
int bestrocketscore = 0;
