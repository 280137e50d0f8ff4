// The sound effects: tones and filtered noise mixed into short waves, and the
// waves written out as mono 16-bit WAV files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

using Wave = std::vector<double>;

// Mono 16-bit PCM in a plain RIFF container.
void write_wav(const std::filesystem::path& dir, const std::string& name, const Wave& wave);

// A bright zap diving down in pitch, with a click of noise on the attack.
Wave make_shoot();
// Lower, softer-edged and muffled: the enemy's gun must not sound like ours.
Wave make_enemy_shoot();
// Hi-lo-hi-lo, like a klaxon.
Wave make_new_enemy();
// A major arpeggio, C E G C, each bell ringing on under the next.
Wave make_powerup();
