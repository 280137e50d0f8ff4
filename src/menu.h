// The menu: its long-lived state, its tick and its frame.
#pragma once

constexpr int MENU_ITEMS = 3;

// The highlighted item, 0 ... 2, kept from one visit of the menu to the next.
extern int selection;
// The highlight's colour pulse and its step per tick (+10 or -10).
extern int pulse;
extern int pulse_step;
// The drifting view's velocity, pixels a tick, each within -5 ... 5.
extern int drift_x;
extern int drift_y;
// 1 from a menu input's press (or the leave key's) until a tick with none
// held: each input acts once per press.
extern int menu_latch;
extern const char* const menu_items[MENU_ITEMS];

// One tick of the menu; false when the program is to end.
bool menu_tick();
void menu_frame();
