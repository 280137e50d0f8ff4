// Floating texts: short messages that rise and fade where they started.
#include "texts.h"

#include "view.h"

#include <cstring>

// Parallel tables: slot i's position and life are in textdata[i], and its characters in text[i].
TEXT_SLOT textdata[TEXT_SLOTS] = {};
char text[TEXT_SLOTS][TEXT_LEN] = {};

constexpr int TEXT_LIFE = 50;

bool text_slot_free()
{
   for (const TEXT_SLOT& t : textdata)
      if (!t.active)
         return true;
   return false;
}

void display_text(const char* message, int x, int y)
{
   for (int i = 0; i < TEXT_SLOTS; ++i) {
      if (textdata[i].active)
         continue;
      // A longer message is cut to 31 characters, always with its terminator.
      memset(text[i], 0, TEXT_LEN);
      strncpy(text[i], message, TEXT_LEN - 1);
      // A new text lives TEXT_LIFE (50) updates and rises a pixel on each, so it ends 50 pixels
      // above y.
      textdata[i] = TEXT_SLOT{1, x, y, TEXT_LIFE};
      return;
   }
}

void update_texts()
{
   for (TEXT_SLOT& t : textdata) {
      if (!t.active)
         continue;
      // At life 0 the slot stays active for one more update, so it is drawn once more, fully blue,
      // before it is freed.
      if (t.life > 0) {
         --t.life;
         --t.y;
      }
      else
         t.active = 0;
   }
}

void draw_texts(BITMAP* buffer, int menu)
{
   int ox = menu ? 0 : offsetx;
   int oy = menu ? 0 : offsety;
   for (int i = 0; i < TEXT_SLOTS; ++i) {
      const TEXT_SLOT& t = textdata[i];
      // The colour follows life: at 50 it is (250, 250, 5), near yellow; at 0 it is (0, 0, 255).
      if (t.active)
         textout_centre_ex(buffer, font, text[i], t.x + ox, t.y + oy,
                           makecol16(5 * t.life, 5 * t.life, 255 - 5 * t.life), -1);
   }
}
