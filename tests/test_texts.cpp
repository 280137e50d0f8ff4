// Floating texts: the 48 slots, their 51-tick life, the stored messages and
// where and in which colour they are drawn.
#include "canvas.h"
#include "draw.h"
#include "main.h"
#include "support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Advances every slot by the given number of ticks, one update_texts call per tick.
void age(int ticks)
{
   for (int i = 0; i < ticks; ++i)
      update_texts();
}

// The drawing colour for a remaining life L: red and green 5 * L, blue 255 - 5 * L. A life of 50
// gives (250, 250, 5) and a life of 0 gives pure blue.
int colour_at_life(int life) { return makecol16(5 * life, 5 * life, 255 - 5 * life); }

TEST(FloatingText, RisesFiftyPixelsAndFadesToBlueOverFiftyOneTicks)
{
   init_headless();
   display_text("HELLO", 200, 300);
   ASSERT_EQ(textdata[0].active, 1);
   EXPECT_EQ(textdata[0].life, 50);
   Canvas first(640, 480);
   // Mode 1 draws at the stored coordinates without the view offset, as the menu test further down
   // shows.
   draw_texts(first, 1);
   Box start = changed_box(first);
   ASSERT_GT(start.count, 0);
   // Centred on x 200: five 8-pixel glyphs from 180 to 219, rows 300..307.
   EXPECT_GE(start.x0, 180);
   EXPECT_LE(start.x1, 219);
   EXPECT_GE(start.y0, 300);
   EXPECT_LE(start.y1, 307);
   // All the changed pixels are in the full-life colour.
   EXPECT_EQ(colour_box(first, makecol16(250, 250, 5)).count, start.count);

   // Each tick lowers life by one and y by one pixel, while x stays the same.
   for (int k = 1; k <= 50; ++k) {
      update_texts();
      ASSERT_EQ(textdata[0].active, 1) << k;
      EXPECT_EQ(textdata[0].life, 50 - k);
      EXPECT_EQ(textdata[0].y, 300 - k);
      EXPECT_EQ(textdata[0].x, 200);
      Canvas frame(640, 480);
      draw_texts(frame, 1);
      Box b = colour_box(frame, colour_at_life(50 - k));
      EXPECT_EQ(b.count, start.count) << k;  // the same glyphs, one pixel higher each tick
      EXPECT_EQ(b.y0, start.y0 - k);
      EXPECT_EQ(b.x0, start.x0);
   }
   // After 50 ticks life is 0 but the slot is still active, so the text is drawn once more in pure
   // blue.
   Canvas last(640, 480);
   draw_texts(last, 1);
   EXPECT_EQ(colour_box(last, makecol16(0, 0, 255)).count, start.count);

   update_texts();  // the 51st: the slot is freed and the text does not move
   EXPECT_EQ(textdata[0].active, 0);
   // y is 300 - 50 = 250.
   EXPECT_EQ(textdata[0].y, 250);
   // Freeing clears only the active flag; the message stays in its row.
   EXPECT_STREQ(text[0], "HELLO");
   Canvas gone(640, 480);
   draw_texts(gone, 1);
   EXPECT_EQ(changed_box(gone).count, 0);
}

// Slots 0 to 5 are filled. After slots 4 and 1 are freed, X takes slot 1, Y takes slot 4 and Z
// takes slot 6, so every search starts again from slot 0.
TEST(FloatingText, TakesTheLowestFreeSlot)
{
   init_headless();
   for (const char* m : {"A", "B", "C", "D", "E", "F"})
      display_text(m, 10, 10);
   // Free slot 4, then slot 1, as expiry would.
   textdata[4].active = 0;
   textdata[1].active = 0;
   display_text("X", 1, 2);
   display_text("Y", 3, 4);
   display_text("Z", 5, 6);
   EXPECT_STREQ(text[1], "X");
   EXPECT_EQ(textdata[1].x, 1);
   EXPECT_EQ(textdata[1].y, 2);
   EXPECT_EQ(textdata[1].life, 50);
   EXPECT_STREQ(text[4], "Y");
   EXPECT_STREQ(text[6], "Z");
   EXPECT_STREQ(text[5], "F");
}

TEST(FloatingText, FullTableDropsTheMessageForGood)
{
   init_headless();
   for (int i = 0; i < 48; ++i)
      display_text(("T" + std::to_string(i)).c_str(), 4 * i, 100 + i);
   // Aging the slots before the snapshot means any reset or reuse caused by the rejected message
   // would show up in the comparison.
   age(5);
   TEXT_SLOT slots[48];
   char rows[48][32];
   memcpy(slots, textdata, sizeof slots);
   memcpy(rows, text, sizeof rows);
   display_text("LOST", 320, 240);
   EXPECT_EQ(memcmp(slots, textdata, sizeof slots), 0);
   EXPECT_EQ(memcmp(rows, text, sizeof rows), 0);

   age(51);  // every slot frees; nothing was waiting for one
   for (int i = 0; i < 48; ++i) {
      EXPECT_EQ(textdata[i].active, 0) << i;
      EXPECT_STRNE(text[i], "LOST") << i;
   }
   Canvas frame(640, 480);
   draw_texts(frame, 1);
   EXPECT_EQ(changed_box(frame).count, 0);
   // NEW takes slot 0 and no second slot is used.
   display_text("NEW", 0, 0);
   EXPECT_STREQ(text[0], "NEW");
   EXPECT_EQ(textdata[1].active, 0);
}

TEST(FloatingText, SlotIsFreeUntilTheTableIsFullAndAgainWhenOneExpires)
{
   init_headless();
   for (int i = 0; i < 48; ++i) {
      // The check stays true while any slot is inactive.
      EXPECT_TRUE(text_slot_free()) << i;
      display_text("T", 0, i);
   }
   EXPECT_FALSE(text_slot_free());
   // Clearing the active flag alone is enough to make slot 17 the next one taken.
   textdata[17].active = 0;
   EXPECT_TRUE(text_slot_free());
   display_text("U", 0, 0);
   EXPECT_STREQ(text[17], "U");
   EXPECT_FALSE(text_slot_free());
}

// Where the glyphs of a message centred on x 320 lie.
Box drawn_box(const char* message)
{
   // Drawn in menu mode, so the box is not shifted by any view offset.
   display_text(message, 320, 100);
   Canvas frame(640, 480);
   draw_texts(frame, 1);
   return changed_box(frame);
}

TEST(FloatingText, MessageOfThirtyOneCharactersIsStoredAndDrawnWhole)
{
   init_headless();
   // A row holds 32 chars, which fits 31 characters and the terminator.
   const char* message = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
   ASSERT_EQ(strlen(message), 31u);
   Box b = drawn_box(message);
   EXPECT_STREQ(text[0], message);
   EXPECT_EQ(text[0][31], '\0');
   // 31 glyphs of 8 pixels centred on 320: 196..443; the last one, "4", is drawn.
   EXPECT_GE(b.x0, 196);
   EXPECT_LE(b.x0, 203);
   EXPECT_LE(b.x1, 443);
   EXPECT_GE(b.x1, 436);
}

TEST(FloatingText, LongerMessageIsCutToItsFirstThirtyOne)
{
   init_headless();
   const std::string message = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";  // 40
   display_text(message.c_str(), 320, 100);
   char want[32] = {};
   memcpy(want, message.data(), 31);
   // The comparison covers all 32 bytes, so the row must be the first 31 characters followed by a
   // terminator.
   EXPECT_EQ(memcmp(text[0], want, 32), 0);
   EXPECT_EQ(textdata[0].active, 1);
   // The overflow is dropped; it does not spill into a second slot.
   EXPECT_EQ(textdata[1].active, 0);
}

TEST(FloatingText, ReusedRowIsZeroBehindTheShorterMessage)
{
   init_headless();
   display_text("A MESSAGE OF SOME LENGTH", 0, 0);
   age(51);
   ASSERT_EQ(textdata[0].active, 0);
   display_text("AB", 0, 0);
   char want[32] = {'A', 'B'};
   // Every byte after AB must be zero. Leftover characters of the longer message behind the
   // terminator would fail the memcmp.
   EXPECT_EQ(memcmp(text[0], want, 32), 0);
}

TEST(FloatingText, EmptyMessageHoldsASlotAndDrawsNothing)
{
   init_headless();
   // The empty message still occupies slot 0, which is why Q goes to slot 1, and it expires on the
   // 51st tick like any other text.
   display_text("", 100, 100);
   EXPECT_EQ(textdata[0].active, 1);
   Canvas frame(640, 480);
   draw_texts(frame, 1);
   EXPECT_EQ(changed_box(frame).count, 0);
   display_text("Q", 0, 0);
   EXPECT_STREQ(text[1], "Q");
   age(50);
   EXPECT_EQ(textdata[0].active, 1);
   age(1);
   EXPECT_EQ(textdata[0].active, 0);
}

TEST(FloatingText, MenuDrawsAtTheStoredPlaceAndPlayAddsTheView)
{
   init_headless();
   display_text("HI", 400, 300);
   offsetx = -300;
   offsety = -200;
   Canvas menu(640, 480), play(640, 480);
   draw_texts(menu, 1);
   // Mode 0 adds offsetx and offsety to the stored place. Here the text moves from x 392 to 92 and
   // up by 200 rows.
   draw_texts(play, 0);
   Box m = changed_box(menu), p = changed_box(play);
   ASSERT_GT(m.count, 0);
   EXPECT_GE(m.x0, 392);  // two glyphs centred on 400
   EXPECT_LE(m.x1, 407);
   EXPECT_GE(m.y0, 300);
   EXPECT_LE(m.y1, 307);
   EXPECT_EQ(p.count, m.count);
   EXPECT_EQ(p.x0, m.x0 - 300);
   EXPECT_EQ(p.y0, m.y0 - 200);
}

TEST(FloatingText, LaterSlotDrawsOverAnEarlierOne)
{
   init_headless();
   // Slot 0 reaches life 40 and is moved back onto the rows of the fresh slot 1. Only life-50
   // pixels appear, so slot 1 is drawn after slot 0.
   display_text("WW", 100, 100);
   age(10);
   textdata[0].y = 100;  // back to the same rows
   display_text("WW", 100, 100);
   Canvas frame(640, 480);
   draw_texts(frame, 1);
   Box b = changed_box(frame);
   ASSERT_GT(b.count, 0);
   EXPECT_EQ(colour_box(frame, colour_at_life(50)).count, b.count);
}

}  // namespace
