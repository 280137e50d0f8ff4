// The drawing kit every picture is made with: the colours and key colours,
// 24-bit bitmaps and their saving as TGA files, and the shapes (ovals, rings,
// round-capped lines, polygons, rounded rectangles) painted by testing pixel
// centres.
//
// Geometry is plain double math evaluated at pixel centres: a shape centred
// on a pixel corner then comes out exactly symmetric, which matters for the
// sprites the game rotates about their centre.
#pragma once

#include "gen_maths.h"

#include <allegro.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Rgb {
  int r, g, b;
};

inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(Rgb a, Rgb b) { return !(a == b); }

// 24 bits per pixel: every colour picked here reaches the file unchanged.
constexpr int kDepth = 24;

constexpr Rgb kMagic{255, 0, 255};      // Allegro's transparent colour
constexpr Rgb kKeyYellow{255, 255, 0};  // ship mask: stays transparent; font: cell border
constexpr Rgb kKeyCyan{0, 255, 255};    // ship mask: gets the position colour
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{16, 12, 36};         // dark rim that keeps sprites readable on any grid

Rgb shade(Rgb c, double k);
Rgb mix(Rgb a, Rgb b, double t);
int col(Rgb c);

struct BitmapDeleter {
  void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap make_bitmap(int w, int h, Rgb fill = kMagic);

// Writes the picture as DIR/NAME, refusing one with a pixel that the game
// would take for one of `keys`.
void save_image(BITMAP* b, const std::filesystem::path& dir, const std::string& name,
                const std::vector<Rgb>& keys = {kMagic});

// Sprites face +x, so their upper and lower halves are mirror images; copying
// the top half down keeps the two sides identical to the pixel even where a
// polygon edge would otherwise round differently.
void mirror_top_to_bottom(BITMAP* b);

// Background pixels touching the artwork (4-neighbourhood) become the rim.
void outline(BITMAP* b, Rgb background, Rgb rim);

// Paints every pixel of `area` whose centre satisfies `inside`.
template <class Inside>
void fill_where(BITMAP* b, Box area, Rgb c, Inside inside) {
  const int x0 = std::max(0, static_cast<int>(std::floor(area.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(area.y0)));
  const int x1 = std::min(b->w - 1, static_cast<int>(std::ceil(area.x1)));
  const int y1 = std::min(b->h - 1, static_cast<int>(std::ceil(area.y1)));
  const int pixel = col(c);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (inside(Vec{x + 0.5, y + 0.5})) putpixel(b, x, y, pixel);
}

void oval(BITMAP* b, Vec c, double rx, double ry, Rgb colour);
void disc(BITMAP* b, Vec c, double r, Rgb colour);
void ring(BITMAP* b, Vec c, double r_in, double r_out, Rgb colour);

// A line of half-width `r` with round caps.
void stroke(BITMAP* b, Vec a, Vec e, double r, Rgb colour);
void polyline(BITMAP* b, const std::vector<Vec>& pts, double r, Rgb colour);

// A neon tube: a wide dim halo, the coloured glass and a hot core.
struct Pen {
  double radius;
  Rgb colour;
};

void neon_polyline(BITMAP* b, const std::vector<Vec>& pts, const std::vector<Pen>& pens);

constexpr Box kNoClip{-1e9, -1e9, 1e9, 1e9};

// Fills the polygon, or only the part of it inside `clip`.
void fill_polygon(BITMAP* b, const std::vector<Vec>& pts, Rgb colour, Box clip = kNoClip);

void round_rect(BITMAP* b, Box box, double radius, Rgb colour);

// Concentric discs, outermost first: a glowing orb.
void orb(BITMAP* b, Vec c, const std::vector<Pen>& layers);
