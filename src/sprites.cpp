// Sprite drawing: the library's turn, copies through opaque runs, and kept turned images.
#include "sprites.h"

#include "angles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// ---- Opaque runs ----------------------------------------------------------

// A row is searched four pixels at a time, as one 64-bit word (the pixels
// in memory order from the low lane up, on a little-endian machine): most of
// a panel or a turned sprite's square is transparent. With the mask colour
// in every lane subtracted out (by exclusive or), a transparent word is 0 and
// the first opaque pixel is the lowest set bit's lane; the first transparent
// pixel is the lowest lane that is 0, which the borrow test below finds
// exactly (a borrow runs only upward, so it can flag a lane above the first
// zero lane but never one below it).
constexpr uint64_t LANE_LOW = 0x0001000100010001ull;
constexpr uint64_t LANE_HIGH = 0x8000800080008000ull;
constexpr bool WORD_SEARCH = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

static uint64_t word_at(const uint16_t* p)
{
   uint64_t v;
   memcpy(&v, p, sizeof v);
   return v;
}

// The first x from `x` below `end` where the pixel is not the mask colour;
// `end` if there is none.
static int next_opaque(const uint16_t* p, int x, int end, uint16_t mask)
{
   if (WORD_SEARCH) {
      const uint64_t mask4 = mask * LANE_LOW;
      for (; x + 4 <= end; x += 4)
         if (uint64_t differs = word_at(p + x) ^ mask4)
            return x + __builtin_ctzll(differs) / 16;
   }
   while (x < end && p[x] == mask)
      ++x;
   return x;
}

// The first x from `x` below `end` where the pixel is the mask colour;
// `end` if there is none.
static int next_transparent(const uint16_t* p, int x, int end, uint16_t mask)
{
   if (WORD_SEARCH) {
      const uint64_t mask4 = mask * LANE_LOW;
      for (; x + 4 <= end; x += 4) {
         uint64_t v = word_at(p + x) ^ mask4;
         if (uint64_t zero = (v - LANE_LOW) & ~v & LANE_HIGH)
            return x + __builtin_ctzll(zero) / 16;
      }
   }
   while (x < end && p[x] != mask)
      ++x;
   return x;
}

void gather_runs(BITMAP* src, int x0, int y0, int x1, int y1, int ox, int oy, bool clear,
                 OpaqueRuns& runs)
{
   const uint16_t mask = static_cast<uint16_t>(bitmap_mask_color(src));
   // Gathered here first, so that the kept runs take exactly their size.
   static std::vector<Span> spans;
   static std::vector<uint16_t> pixels;
   spans.clear();
   pixels.clear();
   for (int y = y0; y < y1; ++y) {
      uint16_t* p = reinterpret_cast<uint16_t*>(src->line[y]);
      for (int x = x0;;) {
         int start = next_opaque(p, x, x1, mask);
         if (start == x1)
            break;
         x = next_transparent(p, start, x1, mask);
         spans.push_back(Span{static_cast<int16_t>(y - oy), static_cast<int16_t>(start - ox),
                              static_cast<int16_t>(x - start)});
         pixels.insert(pixels.end(), p + start, p + x);
         if (clear)
            std::fill(p + start, p + x, mask);
      }
   }
   runs.spans.assign(spans.begin(), spans.end());
   runs.pixels.assign(pixels.begin(), pixels.end());
}

void copy_runs(BITMAP* dest, const OpaqueRuns& runs, int x, int y)
{
   const uint16_t* src = runs.pixels.data();
   for (const Span& s : runs.spans) {
      uint16_t* d = reinterpret_cast<uint16_t*>(dest->line[y + s.row]) + x + s.col;
      std::copy(src, src + s.len, d);
      src += s.len;
   }
}

// ---- Kept turned images ---------------------------------------------------

// A volley's bullets all carry the heading they were fired at, and most
// enemies spin by whole steps from a whole heading, so a frame turns the same
// few sprites to the same whole angles again and again. The turned image at a
// whole-pixel corner is the same wherever it is drawn, so each sprite is
// turned once per whole angle, its opaque pixels kept as spans, and then
// copied. Making an image costs more than one turn by the library, so the
// game makes all of its sprites' images at start-up (prepare_turns) and a
// frame of play only copies; a sprite never prepared has each image made
// when it is first drawn. Every whole angle of a sprite has a slot of its
// own, so no image ever pushes out another. An angle with a fraction (a
// bearing) changes from tick to tick and is turned as before, as is a sprite
// near the frame's edge, where the library clips while it turns.
//
// Kept images pay only for sprites of the size the game's own are: a large
// one would cost its area 256 times over (a 1280 x 1024 sprite some 700 MB),
// so only sprites up to KEPT_TURN_SIDE a side are kept, and all the kept
// images together stay within KEPT_TURN_BYTES (the game's own sprites take
// about 3.2 MB of it). Anything else is turned by the library each time, as
// it would be without them. So is everything once an allocation for a kept
// image has failed: the game plays on, no frame tries that again.
namespace {

struct KeptTurn {
   bool made = false;
   OpaqueRuns runs;  // placed from the unturned sprite's corner
};

constexpr int WHOLE_ANGLES = 256;

struct SpriteTurns {
   BITMAP* sprite;
   int w, h;
   KeptTurn turn[WHOLE_ANGLES];
};

// The game turns a dozen sprites; a test or a caller with more than this
// many gets the library's turn for the rest.
constexpr size_t KEPT_SPRITES = 32;
std::unique_ptr<SpriteTurns> kept[KEPT_SPRITES];
size_t kept_sprites = 0;
long turns_made = 0;
long kept_bytes = 0;  // the records and the runs they hold
bool keeping = true;  // false once an allocation has failed

int margin_for(const BITMAP* sprite)
{
   // Half the diagonal beyond each side, and a pixel to spare.
   int side = sprite->w > sprite->h ? sprite->w : sprite->h;
   return side / 2 + 1;
}

// The most that one turned image of the sprite can take: every pixel of
// its square opaque, each row in runs of one pixel.
long most_bytes_of_turn(const BITMAP* sprite)
{
   long side = sprite->w + 2L * margin_for(sprite);
   long pixels = side * side, spans = side * ((side + 1) / 2);
   return pixels * static_cast<long>(sizeof(uint16_t)) + spans * static_cast<long>(sizeof(Span));
}

// Whether `bytes` more still keep every kept image within the bound.
bool room_for(long bytes) { return kept_bytes + bytes <= KEPT_TURN_BYTES; }

void allocation_failed() { keeping = false; }

// The sprite's record of kept images, made now if it is new; null when its
// images are not kept.
SpriteTurns* turns_of(BITMAP* sprite)
{
   for (size_t i = 0; i < kept_sprites; ++i) {
      SpriteTurns* k = kept[i].get();
      if (k->sprite == sprite && k->w == sprite->w && k->h == sprite->h)
         return k;
   }
   if (!keeping || sprite->w > KEPT_TURN_SIDE || sprite->h > KEPT_TURN_SIDE ||
       kept_sprites >= KEPT_SPRITES || !room_for(sizeof(SpriteTurns) + most_bytes_of_turn(sprite)))
      return nullptr;
   try {
      kept[kept_sprites] = std::make_unique<SpriteTurns>();
   }
   catch (const std::bad_alloc&) {
      allocation_failed();
      return nullptr;
   }
   kept_bytes += sizeof(SpriteTurns);
   SpriteTurns* k = kept[kept_sprites++].get();
   k->sprite = sprite;
   k->w = sprite->w;
   k->h = sprite->h;
   return k;
}

// A transparent square that the sprite is turned onto, kept between misses
// and grown for a larger sprite. It is transparent again after each use:
// the turn writes only opaque pixels, and the kept runs take all of them.
// Null when no square can be made: the library then turns the sprite.
BITMAP* scratch_for(int side)
{
   static BITMAP* scratch = nullptr;
   if (!scratch || scratch->w < side) {
      if (scratch)
         destroy_bitmap(scratch);
      scratch = create_bitmap_ex(16, side, side);
      if (!scratch) {
         allocation_failed();
         return nullptr;
      }
      clear_to_color(scratch, bitmap_mask_color(scratch));
   }
   set_clip_rect(scratch, 0, 0, side - 1, side - 1);
   return scratch;
}

// The box that the turned rectangle can cover about its centre (cx, cy), two
// pixels to spare on every side, within the w x h square.
struct Box {
   int x0, y0, x1, y1;  // x0 <= x < x1, y0 <= y < y1
};

Box turned_box(const BITMAP* sprite, fixed angle, fixed cx, fixed cy, int w, int h)
{
   int64_t c = std::abs(fixcos(angle)), s = std::abs(fixsin(angle));
   int64_t ex = (sprite->w * c + sprite->h * s) / 2 + (2 << 16);
   int64_t ey = (sprite->w * s + sprite->h * c) / 2 + (2 << 16);
   auto lo = [](int64_t v) { return v < 0 ? 0 : static_cast<int>(v >> 16); };
   auto hi = [](int64_t v, int n) { return std::min(n, static_cast<int>((v >> 16) + 1)); };
   return Box{lo(cx - ex), lo(cy - ey), hi(cx + ex, w), hi(cy + ey, h)};
}

long bytes_of(const OpaqueRuns& runs)
{
   return static_cast<long>(runs.spans.capacity() * sizeof(Span) +
                            runs.pixels.capacity() * sizeof(uint16_t));
}

bool make_turn(KeptTurn& k, BITMAP* sprite, fixed angle)
{
   if (!keeping || !room_for(most_bytes_of_turn(sprite)))
      return false;
   int m = margin_for(sprite);
   int w = sprite->w + 2 * m, h = sprite->h + 2 * m;
   BITMAP* square = scratch_for(w > h ? w : h);
   if (!square)
      return false;
   turn_sprite(square, sprite, m, m, angle);
   const Box box = turned_box(sprite, angle, fix_of(m) + sprite->w * 0x8000,
                              fix_of(m) + sprite->h * 0x8000, w, h);
   try {
      gather_runs(square, box.x0, box.y0, box.x1, box.y1, m, m, true, k.runs);
   }
   catch (const std::bad_alloc&) {
      // What was gathered goes; the square, which may still hold pixels
      // that were not, is never used again.
      k.runs = OpaqueRuns();
      allocation_failed();
      return false;
   }
   kept_bytes += bytes_of(k.runs);
   k.made = true;
   ++turns_made;
   return true;
}

// The kept turn for this sprite and angle, made now if it is new; null when
// the angle has a fraction or no slot is left.
const KeptTurn* kept_turn(BITMAP* sprite, fixed angle)
{
   angle &= ONE_TURN_MASK;
   if (angle & 0xFFFF)
      return nullptr;
   SpriteTurns* turns = turns_of(sprite);
   if (!turns)
      return nullptr;
   KeptTurn& k = turns->turn[angle >> 16];
   if (!k.made && !make_turn(k, sprite, angle))
      return nullptr;
   return &k;
}

}  // namespace

long kept_turns_made() { return turns_made; }
long kept_turn_bytes() { return kept_bytes; }

void prepare_turns(BITMAP* sprite)
{
   if (!sprite || bitmap_color_depth(sprite) != 16)
      return;
   SpriteTurns* turns = turns_of(sprite);
   if (!turns)
      return;
   for (int a = 0; a < WHOLE_ANGLES; ++a) {
      KeptTurn& k = turns->turn[a];
      if (!k.made && !make_turn(k, sprite, itofix(a)))
         return;  // the bound is reached or memory ran out: the library turns the rest
   }
}

void draw_turned(BITMAP* dest, BITMAP* sprite, int x, int y, fixed angle)
{
   int m = margin_for(sprite);
   bool inside = x - m >= dest->cl && y - m >= dest->ct && x + sprite->w + m <= dest->cr &&
                 y + sprite->h + m <= dest->cb;
   const KeptTurn* k = nullptr;
   if (inside && is_memory_bitmap(dest) && bitmap_color_depth(dest) == 16 &&
       bitmap_color_depth(sprite) == 16)
      k = kept_turn(sprite, angle);
   if (k)
      copy_runs(dest, k->runs, x, y);
   else
      turn_sprite(dest, sprite, x, y, angle);
}

// The menu and HUD panels are images with large transparent parts. Their
// opaque runs, gathered once, give exactly the pixels of the masked copy of
// a w x h area from the image's corner to (x, y) when the image fits in that
// area (the copy then takes the whole image) and lands wholly inside the
// destination's clipping rectangle, at the cost of the opaque pixels only.
// They are gathered again if the image is replaced.
void draw_panel(BITMAP* dest, BITMAP* image, PanelSprite& kept, int x, int y, int w, int h)
{
   bool inside = x >= dest->cl && y >= dest->ct && x + image->w <= dest->cr &&
                 y + image->h <= dest->cb;
   if (image->w > w || image->h > h || !inside || !is_memory_bitmap(dest) ||
       bitmap_color_depth(image) != 16 || bitmap_color_depth(dest) != 16) {
      masked_blit(image, dest, 0, 0, x, y, w, h);
      return;
   }
   if (kept.image != image) {
      gather_runs(image, 0, 0, image->w, image->h, 0, 0, false, kept.runs);
      kept.image = image;
   }
   copy_runs(dest, kept.runs, x, y);
}
