// The two full-screen filters.
#include "filters.h"

#include <algorithm>
#include <cstdlib>

// The kept result bitmap, replaced by one of the source's size when a source
// is larger in either side: the filters write it unclipped. A new bitmap
// starts black, so a frame that a filter never writes shows black.
// Null when no bitmap could be made: the filter then draws nothing (and
// tries again at its next call).
static BITMAP* result_for(BITMAP*& kept, const BITMAP* source)
{
   if (!kept || source->w > kept->w || source->h > kept->h) {
      if (kept)
         destroy_bitmap(kept);
      kept = create_bitmap(source->w, source->h);
      if (kept)
         clear_bitmap(kept);
   }
   return kept;
}

void draw_red_glasses(BITMAP* source, BITMAP* dest)
{
   static BITMAP* out = nullptr;
   if (!result_for(out, source))
      return;
   for (int y = 0; y < source->h; ++y)
      for (int x = 0; x < source->w; ++x) {
         int c = _getpixel16(source, x, y);
         int grey = (getr16(c) + getg16(c) + getb16(c)) / 3;
         int g = rand() % 255;
         int b = rand() % 255;
         _putpixel16(out, x, y, makecol16(grey, g, b));
      }
   blit(out, dest, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}

// 4 x centre - left - right - above - below, clamped to 0 ... 255.
static int laplacian(int centre, int left, int right, int above, int below)
{
   int v = 4 * centre - left - right - above - below;
   return std::min(std::max(v, 0), 255);
}

static int edge_grey(BITMAP* s, int x, int y)
{
   int c = _getpixel16(s, x, y), l = _getpixel16(s, x - 1, y), r = _getpixel16(s, x + 1, y),
       a = _getpixel16(s, x, y - 1), b = _getpixel16(s, x, y + 1);
   int red = laplacian(getr16(c), getr16(l), getr16(r), getr16(a), getr16(b));
   int green = laplacian(getg16(c), getg16(l), getg16(r), getg16(a), getg16(b));
   int blue = laplacian(getb16(c), getb16(l), getb16(r), getb16(a), getb16(b));
   return (red + green + blue) / 3;
}

void draw_edge_detected(BITMAP* source, BITMAP* dest)
{
   static BITMAP* edges = nullptr;
   if (!result_for(edges, source))
      return;
   for (int y = 1; y <= source->h - 2; ++y)
      for (int x = 1; x <= source->w - 2; ++x) {
         int grey = edge_grey(source, x, y);
         _putpixel16(edges, x, y, makecol16(grey, grey, grey));
      }
   blit(edges, dest, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}
