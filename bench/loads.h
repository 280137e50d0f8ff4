// The game states that the benchmarks and the instruction counts measure,
// built headless from the game's own library.
#pragma once

enum class Load { QUIET, BUSY, STORM, MENU };

// The library without a display, the assets from the source tree and the
// world as start-up leaves it. Call once.
void bench_start();

// Puts the game into the given state, ready for the next tick.
void prepare(Load load);

// One play (or menu) tick and one frame, as the main loop runs them. Kept
// out of line so that instruction counts can be taken per call.
void measured_tick();
void measured_frame();

// The style-0 background repaint alone.
void measured_background();

const char* load_name(Load load);
bool load_from_name(const char* name, Load& load);
