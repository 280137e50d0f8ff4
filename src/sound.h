// The four samples, their loading and their playing.
#pragma once

#include <allegro.h>
#include <string>
#include <vector>

// Null where the file could not be loaded: that sound is then not played.
extern SAMPLE* shoot;       // the ship's shot
extern SAMPLE* enemyshoot;  // an enemy's shot
extern SAMPLE* newenemy;    // an unlock announcement
extern SAMPLE* power;       // a power-up picked up

// The samples that failed to load in load_sounds: the path of a missing one
// or of one the library's loader could not read, "path (why)" for one
// refused before loading (not a plain file, not readable).
extern std::vector<std::string> missing_sounds;

void load_sounds();

// Starts a sample at full volume, centred, at its own rate, once. A sample
// that failed to load is silently skipped: the game runs without that sound.
void play_sound(SAMPLE* sample);
