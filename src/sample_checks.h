// Checks of WAV samples, made before the library loads them.
#pragma once

#include <string>

// The most sound data a sample may declare: far beyond any sound effect
// (the game's own are under half a second, at most 20 KB each), and short
// of what would hold the start-up for long or exhaust memory.
constexpr long MAX_SAMPLE_BYTES = 16L << 20;

// Why a WAV file is not handed to the library's loader: the sound data it
// declares is larger than MAX_SAMPLE_BYTES, the file itself is larger than
// any sample the game takes, or its chunks cannot be read on the way to the
// sound; "" otherwise (a file with no sound, or not a WAV file, is left to
// the loader, which fails on it). The descriptor is open on the file, which
// is a regular file.
std::string wav_problem(int fd);
