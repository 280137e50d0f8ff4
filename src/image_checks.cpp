// Checks of TGA pictures and bitmap-font pictures, made before the library loads them.
#include "image_checks.h"

#include "files.h"

#include <allegro/internal/aintern.h>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The library allocates whatever size a header declares, and a run-length
// picture can declare a huge one in a few bytes. Any size a picture of the
// game could sensibly have is taken (a font of many glyphs in one row is far
// wider than the world); only sizes that would exhaust memory are refused.
constexpr int MAX_IMAGE_SIDE = 8192;
constexpr long MAX_IMAGE_PIXELS = 16L << 20;
constexpr int TGA_HEADER = 18;
constexpr int TGA_PALETTE_MAX = 256;  // the library's loader holds no more

struct TgaHeader {
   int id_length, palette_type, image_type, first_colour, palette_colors, palette_entry_bits;
   int width, height, bpp, descriptor;
};

static int le16(const unsigned char* p) { return p[0] | p[1] << 8; }

static TgaHeader parse_tga(const unsigned char* h)
{
   return TgaHeader{h[0],         h[1],         h[2],         le16(h + 3), le16(h + 5),
                    h[7],         le16(h + 12), le16(h + 14), h[16],       h[17]};
}

static bool colour_mapped(const TgaHeader& t) { return (t.image_type & 7) == 1; }
static bool run_coded(const TgaHeader& t) { return (t.image_type & 8) != 0; }

// The kinds of TGA the library reads: colour-mapped, true colour or grey,
// each plain or run-length coded.
static bool readable_kind(const TgaHeader& t)
{
   switch (t.image_type) {
   case 1:
   case 9:
      return t.palette_type == 1 && t.bpp == 8;
   case 2:
   case 10:
      return t.palette_type == 0 && (t.bpp == 15 || t.bpp == 16 || t.bpp == 24 || t.bpp == 32);
   case 3:
   case 11:
      return t.palette_type == 0 && t.bpp == 8;
   default:
      return false;
   }
}

static long palette_bytes(const TgaHeader& t)
{
   return t.palette_type == 1 ? static_cast<long>(t.palette_colors) * ((t.palette_entry_bits + 7) / 8) : 0;
}

// The library reads a colour map from its first entry on, of at most 256
// entries of 16, 24 or 32 bits, and rows bottom-up or top-down, left to
// right, not interleaved.
static std::string header_problem(const TgaHeader& t)
{
   if (t.palette_type == 1 &&
       (t.palette_colors > TGA_PALETTE_MAX || t.first_colour != 0 ||
        (t.palette_entry_bits != 16 && t.palette_entry_bits != 24 && t.palette_entry_bits != 32)))
      return "its colour map is not one the game reads";
   if (!readable_kind(t))
      return "not a kind of TGA picture the game reads";
   if (t.descriptor & 0xD0)
      return "its rows run right to left or interleaved, which the game does not read";
   if (t.width == 0 || t.height == 0)
      return "declares an empty picture";
   if (t.width > MAX_IMAGE_SIDE || t.height > MAX_IMAGE_SIDE ||
       static_cast<long>(t.width) * t.height > MAX_IMAGE_PIXELS)
      return "declares " + std::to_string(t.width) + " x " + std::to_string(t.height) +
             " pixels, more than the game takes: at most " + std::to_string(MAX_IMAGE_SIDE) +
             " a side and " + std::to_string(MAX_IMAGE_PIXELS) + " in all";
   return "";
}

static const char* const CUT_SHORT = "ends before its pixel data does";

// A colour-mapped pixel beyond the colour map would take a colour the
// library never filled in.
static std::string indices_problem(const unsigned char* p, size_t n, const TgaHeader& t)
{
   if (colour_mapped(t) && std::any_of(p, p + n, [&](unsigned char i) { return i >= t.palette_colors; }))
      return "uses colours that its colour map does not hold";
   return "";
}

// Run-length coded rows: every packet must be there, and none may run past
// the end of its row, where the library's loader would write beyond it.
static std::string runs_problem(const std::vector<unsigned char>& data, const TgaHeader& t, int pixel)
{
   size_t at = 0;
   for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width;) {
         if (at >= data.size())
            return CUT_SHORT;
         int packet = data[at++];
         int n = (packet & 0x7F) + 1;
         if (x + n > t.width)
            return "has a run of pixels that crosses the end of a row";
         size_t bytes = static_cast<size_t>(packet & 0x80 ? pixel : n * pixel);
         if (at + bytes > data.size())
            return CUT_SHORT;
         std::string why = indices_problem(&data[at], bytes, t);
         if (!why.empty())
            return why;
         at += bytes;
         x += n;
      }
   return "";
}

// The pixel data after the header, the image's name and the colour map.
static std::string data_problem(int fd, const TgaHeader& t, long size)
{
   int pixel = (t.bpp + 7) / 8;
   long start = TGA_HEADER + t.id_length + palette_bytes(t);
   long plain = static_cast<long>(t.width) * t.height * pixel;
   long most = run_coded(t) ? plain + static_cast<long>(t.width) * t.height : plain;
   long there = std::max(0L, std::min(size - start, most));
   if (!run_coded(t) && there < plain)
      return CUT_SHORT;
   if (!run_coded(t) && !colour_mapped(t))
      return "";
   std::vector<unsigned char> data(there);
   if (pread(fd, data.data(), there, start) != there)
      return "cannot be read";
   return run_coded(t) ? runs_problem(data, t, pixel) : indices_problem(data.data(), data.size(), t);
}

// Why a TGA file cannot be loaded safely, or "" when it can. A file that is
// not there is the loader's to report.
std::string tga_problem(const char* path)
{
   int fd = open_regular(path);
   if (fd < 0)
      return errno == ENOENT ? "" : open_failure(errno);
   struct stat st;
   unsigned char h[TGA_HEADER];
   std::string why;
   if (fstat(fd, &st) != 0 || read(fd, h, TGA_HEADER) != TGA_HEADER)
      why = "ends before its header does";
   else {
      TgaHeader t = parse_tga(h);
      why = header_problem(t);
      if (why.empty())
         why = data_problem(fd, t, st.st_size);
   }
   close(fd);
   return why;
}

// The library's bitmap-font layout: glyph cells framed by lines of the
// frame colour, found in reading order; each cell's top-left corner is a
// frame pixel with frame pixels right of and below it and none diagonally.
static int frame_colour(BITMAP* b)
{
   if (_bitmap_has_alpha(b))
      return getpixel(b, 0, 0);
   if (bitmap_color_depth(b) == 8)
      return 255;
   return makecol_depth(bitmap_color_depth(b), 255, 255, 0);
}

static bool cell_corner(BITMAP* b, int c, int x, int y)
{
   return getpixel(b, x, y) == c && getpixel(b, x + 1, y) == c && getpixel(b, x, y + 1) == c &&
          getpixel(b, x + 1, y + 1) != c;
}

// The next cell from (x, y) on, with its inner width; false when none is
// left or it has no inside.
static bool next_cell(BITMAP* b, int c, int& x, int& y, int& w)
{
   while (!cell_corner(b, c, x, y)) {
      if (++x >= b->w) {
         x = 0;
         if (++y >= b->h)
            return false;
      }
   }
   w = 0;
   while (getpixel(b, x + w + 1, y) == c && getpixel(b, x + w + 1, y + 1) != c && x + w + 1 <= b->w)
      ++w;
   int h = 0;
   while (getpixel(b, x, y + h + 1) == c && getpixel(b, x + 1, y + h + 1) != c && y + h + 1 <= b->h)
      ++h;
   return w > 0 && h > 0;
}

int count_glyphs(BITMAP* b)
{
   int c = frame_colour(b), x = 0, y = 0, w = 0, n = 0;
   while (next_cell(b, c, x, y, w)) {
      ++n;
      x += w;
   }
   return n;
}

// The score is printed in this font: it needs the cells from the space up
// to the digit 9 (the library's font grabbing fails outright on a picture
// with no cells at all).
constexpr int SCORE_GLYPHS = '9' - ' ' + 1;

std::string font_problem(const char* path)
{
   std::string why = tga_problem(path);
   if (!why.empty())
      return why;
   // Loaded as the font loader loads it, so the cells are found alike.
   int conversion = get_color_conversion();
   set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
   BITMAP* b = load_bitmap(path, nullptr);
   set_color_conversion(conversion);
   if (!b)
      return "";
   int glyphs = count_glyphs(b);
   destroy_bitmap(b);
   if (glyphs == 0)
      return "holds no glyph grid of a bitmap font";
   if (glyphs < SCORE_GLYPHS)
      return "holds " + std::to_string(glyphs) + " glyph cells; the score needs the " +
             std::to_string(SCORE_GLYPHS) + " from the space to the digit 9";
   return "";
}
