// The four samples and their loading.
#pragma once

#include <allegro.h>
#include <string>
#include <vector>

extern SAMPLE* shoot;
extern SAMPLE* enemyshoot;
extern SAMPLE* newenemy;
extern SAMPLE* power;

// The samples that failed to load in load_sounds: the path of a missing one
// or of one the library's loader could not read, "path (why)" for one
// refused before loading (not a plain file, not readable).
extern std::vector<std::string> missing_sounds;

void load_sounds();

// Starts a sample at full volume, centred, at its own rate, once. A sample
// that failed to load is silently skipped: the game runs without that sound.
void play_sound(SAMPLE* sample);
