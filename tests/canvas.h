// Bitmaps that a test owns and frees again, and the few pixel queries that
// the drawing tests share.
#pragma once

#include "draw.h"
#include "main.h"
#include "support.h"

#include <allegro.h>
#include <cstdint>
#include <cstring>

// A 16-bit memory bitmap filled with one colour, destroyed with the test.
class Canvas {
public:
   Canvas(int w, int h, int fill = 0)
   {
      init_headless();
      bmp_ = create_bitmap(w, h);
      clear_to_color(bmp_, fill);
   }
   ~Canvas() { destroy_bitmap(bmp_); }
   Canvas(const Canvas&) = delete;
   Canvas& operator=(const Canvas&) = delete;

   BITMAP* get() const { return bmp_; }
   operator BITMAP*() const { return bmp_; }

private:
   BITMAP* bmp_;
};

// The smallest box around every pixel that differs from `ground`.
struct Box {
   int x0, y0, x1, y1;
   int count;  // how many pixels differ; 0 leaves the box meaningless
};

inline Box changed_box(BITMAP* b, int ground = 0)
{
   Box box{b->w, b->h, -1, -1, 0};
   for (int y = 0; y < b->h; ++y)
      for (int x = 0; x < b->w; ++x) {
         if (_getpixel16(b, x, y) == ground)
            continue;
         ++box.count;
         if (x < box.x0)
            box.x0 = x;
         if (x > box.x1)
            box.x1 = x;
         if (y < box.y0)
            box.y0 = y;
         if (y > box.y1)
            box.y1 = y;
      }
   return box;
}

// The smallest box around every pixel that holds `colour`.
inline Box colour_box(BITMAP* b, int colour)
{
   Box box{b->w, b->h, -1, -1, 0};
   for (int y = 0; y < b->h; ++y)
      for (int x = 0; x < b->w; ++x) {
         if (_getpixel16(b, x, y) != colour)
            continue;
         ++box.count;
         box.x0 = x < box.x0 ? x : box.x0;
         box.x1 = x > box.x1 ? x : box.x1;
         box.y0 = y < box.y0 ? y : box.y0;
         box.y1 = y > box.y1 ? y : box.y1;
      }
   return box;
}

// Whether every pixel of the bitmap holds `colour`.
inline bool all_pixels(BITMAP* b, int colour)
{
   for (int y = 0; y < b->h; ++y)
      for (int x = 0; x < b->w; ++x)
         if (_getpixel16(b, x, y) != colour)
            return false;
   return true;
}

// Byte-for-byte equality of two bitmaps of the same size, row by row.
inline bool same_bytes(BITMAP* a, BITMAP* b)
{
   if (a->w != b->w || a->h != b->h)
      return false;
   for (int y = 0; y < a->h; ++y)
      if (memcmp(a->line[y], b->line[y], a->w * sizeof(uint16_t)) != 0)
         return false;
   return true;
}
