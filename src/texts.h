// Floating texts: short messages (a hit's points, an announcement, "GAME
// OVER") that rise a pixel a tick and fade from yellow to blue.
#pragma once

#include <allegro.h>

constexpr int TEXT_SLOTS = 48;
constexpr int TEXT_LEN = 32;
struct TEXT_SLOT {
   int active;
   int x;     // horizontal centre
   int y;     // top edge; rises one pixel a tick
   int life;  // ticks left
};
extern TEXT_SLOT textdata[TEXT_SLOTS];
// Each slot's text, at most 31 characters and its terminator.
extern char text[TEXT_SLOTS][TEXT_LEN];
// Starts a text at (x, y) in the first free slot; a full table drops it.
void display_text(const char* message, int x, int y);
// Whether display_text would find a slot.
bool text_slot_free();
void update_texts();
// In play at the view's offsets, in the menu at offsets 0.
void draw_texts(BITMAP* buffer, int menu);
