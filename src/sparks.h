// Sparks: short line particles of explosions and engine exhaust, fading from
// white through yellow toward red.
#pragma once

#include <allegro.h>

struct SPARK {
   fixed x, y;      // start of the line (world pixels in play, frame pixels in the menu)
   fixed xs, ys;    // velocity; the line runs to the position plus twice this
   fixed gravity;   // added to ys in every update
   int red, green, blue;
   int fade;        // taken from one channel in every update
   int life;        // updates left
   SPARK* before;
   SPARK* after;
};

// The list's first and last records; both null when it is empty.
extern SPARK* spark_list;
extern SPARK* last_spark;

void new_spark(fixed x, fixed y, fixed xs, fixed ys, fixed gravity, int red, int green,
               int blue, int fade, int life);
void new_explosion(fixed x, fixed y);
void new_thrust(fixed x, fixed y, fixed angle);
// A spark's record is kept for reuse: remove sparks only through these.
void del_spark(SPARK* s);
void del_all_sparks();
void update_sparks();
void draw_sparks(BITMAP* dest, int menu);

// Exactly the pixels of the library's line() (its do_line stepping, each
// point clipped), drawn faster into 16-bit memory bitmaps.
void spark_line(BITMAP* dest, int x1, int y1, int x2, int y2, int c);
