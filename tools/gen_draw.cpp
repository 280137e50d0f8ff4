/*
 * Implements the drawing kit declared in gen_draw.h: colour arithmetic, bitmap creation and
 * saving, and the shape painters. Every shape funnels into fill_where with a lambda that tests a
 * pixel centre, so shapes differ only in the box they scan and their inside test. Later paints
 * overwrite earlier ones, so callers build a sprite back to front and call outline after all
 * artwork is down. save_image checks every pixel against the key colours before anything is
 * written, so a refused picture leaves no file.
 */
#include "gen_draw.h"

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Clamps before rounding, so scaled colours stay in 0..255: shading 200 by 1.35 gives 270, stored
// as 255, and 255 times 0.4 gives 102.
int clamp_channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

Rgb rgb_at(BITMAP* b, int x, int y) {
  const int p = getpixel(b, x, y);
  return {getr_depth(kDepth, p), getg_depth(kDepth, p), getb_depth(kDepth, p)};
}

// The game loads everything at 16 bits per pixel; a colour that merely comes
// close to a key colour would collapse onto it there and vanish or be recoloured.
bool collapses_to(Rgb c, Rgb key) {
  // Compares at 5-6-5 bits per channel: against magenta (255,0,255), the colour (250,3,252) also
  // gives 31,0,31 and is refused, while the key colour itself is allowed.
  return c != key && (c.r >> 3) == (key.r >> 3) && (c.g >> 2) == (key.g >> 2) && (c.b >> 3) == (key.b >> 3);
}

void check_keys(BITMAP* b, const std::string& name, const std::vector<Rgb>& keys) {
  // Every key is tested at every pixel, so one stray pixel anywhere aborts the run and reports its
  // coordinates.
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x)
      for (Rgb key : keys)
        if (collapses_to(rgb_at(b, x, y), key))
          throw std::runtime_error(name + ": pixel " + std::to_string(x) + "," + std::to_string(y) +
                                   " turns into a key colour at 16 bpp");
}

}  // namespace

Rgb shade(Rgb c, double k) { return {clamp_channel(c.r * k), clamp_channel(c.g * k), clamp_channel(c.b * k)}; }

Rgb mix(Rgb a, Rgb b, double t) {
  return {clamp_channel(a.r + (b.r - a.r) * t), clamp_channel(a.g + (b.g - a.g) * t),
          clamp_channel(a.b + (b.b - a.b) * t)};
}

int col(Rgb c) { return makecol_depth(kDepth, c.r, c.g, c.b); }

Bitmap make_bitmap(int w, int h, Rgb fill) {
  Bitmap bmp(create_bitmap_ex(kDepth, w, h));
  if (!bmp) throw std::runtime_error("cannot create a " + std::to_string(w) + "x" + std::to_string(h) + " bitmap");
  clear_to_color(bmp.get(), col(fill));
  return bmp;
}

void save_image(BITMAP* b, const fs::path& dir, const std::string& name, const std::vector<Rgb>& keys) {
  // Checking first means a picture with a near-key pixel throws before any file is created.
  check_keys(b, name, keys);
  const std::string path = (dir / name).string();
  if (save_bitmap(path.c_str(), b, nullptr) != 0) throw std::runtime_error("cannot write " + path);
}

void mirror_top_to_bottom(BITMAP* b) {
  // Only rows above the middle are copied, each as a one-row blit onto its mirror row; with an odd
  // height the middle row stays as drawn.
  for (int y = 0; y < b->h / 2; ++y) blit(b, b, 0, y, 0, b->h - 1 - y, b->w, 1);
}

void outline(BITMAP* b, Rgb background, Rgb rim) {
  std::vector<std::pair<int, int>> edge;
  const int dx[] = {1, -1, 0, 0};
  const int dy[] = {0, 0, 1, -1};
  // Edge pixels are gathered in this first pass and painted afterwards; painting during the scan
  // would make fresh rim pixels count as artwork, and the rim would creep across the background.
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x) {
      if (rgb_at(b, x, y) != background) continue;
      for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        // Neighbours outside the bitmap are skipped, so the image border never counts as artwork.
        if (nx >= 0 && ny >= 0 && nx < b->w && ny < b->h && rgb_at(b, nx, ny) != background) {
          edge.emplace_back(x, y);
          break;
        }
      }
    }
  for (auto [x, y] : edge) putpixel(b, x, y, col(rim));
}

void oval(BITMAP* b, Vec c, double rx, double ry, Rgb colour) {
  fill_where(b, {c.x - rx, c.y - ry, c.x + rx, c.y + ry}, colour, [&](Vec p) {
    const double u = (p.x - c.x) / rx, v = (p.y - c.y) / ry;
    // kEps keeps pixels whose centres fall on the boundary, where rounding error could otherwise
    // drop them from one side of a symmetric shape.
    return u * u + v * v <= 1.0 + kEps;
  });
}

void disc(BITMAP* b, Vec c, double r, Rgb colour) { oval(b, c, r, r, colour); }

void ring(BITMAP* b, Vec c, double r_in, double r_out, Rgb colour) {
  // The scanned box is the centre point grown by r_out on every side; with r_in of zero the band
  // becomes a full disc.
  fill_where(b, grown({c.x, c.y, c.x, c.y}, r_out), colour, [&](Vec p) {
    const double d = length(p - c);
    return d >= r_in - kEps && d <= r_out + kEps;
  });
}

void stroke(BITMAP* b, Vec a, Vec e, double r, Rgb colour) {
  const Box area{std::min(a.x, e.x) - r, std::min(a.y, e.y) - r, std::max(a.x, e.x) + r, std::max(a.y, e.y) + r};
  fill_where(b, area, colour, [&](Vec p) { return distance_to_segment(p, a, e) <= r + kEps; });
}

void polyline(BITMAP* b, const std::vector<Vec>& pts, double r, Rgb colour) {
  for (size_t i = 1; i < pts.size(); ++i) stroke(b, pts[i - 1], pts[i], r, colour);
  // A single point still draws a round dot of radius r; an empty list draws nothing.
  if (pts.size() == 1) stroke(b, pts[0], pts[0], r, colour);
}

void neon_polyline(BITMAP* b, const std::vector<Vec>& pts, const std::vector<Pen>& pens) {
  // Pens are drawn in order, so the widest must come first or it would cover the narrower ones.
  for (const Pen& pen : pens) polyline(b, pts, pen.radius, pen.colour);
}

void fill_polygon(BITMAP* b, const std::vector<Vec>& pts, Rgb colour, Box clip) {
  const Box box = bounds(pts);
  // Only the overlap of the polygon's bounding box with clip is scanned; the test below still
  // checks clip because fill_where widens the box to whole pixels.
  const Box area{std::max(box.x0, clip.x0), std::max(box.y0, clip.y0), std::min(box.x1, clip.x1),
                 std::min(box.y1, clip.y1)};
  fill_where(b, area, colour, [&](Vec p) {
    return p.x >= clip.x0 && p.x <= clip.x1 && p.y >= clip.y0 && p.y <= clip.y1 && inside_polygon(p, pts);
  });
}

void round_rect(BITMAP* b, Box box, double radius, Rgb colour) {
  fill_where(b, box, colour, [&](Vec p) {
    // qx and qy are how far the point lies beyond the box shrunk by radius; in that core both are
    // 0, and in a corner the point must lie within radius of it. With radius 0 this is just the
    // plain box.
    const double qx = std::max(0.0, std::max(box.x0 + radius - p.x, p.x - (box.x1 - radius)));
    const double qy = std::max(0.0, std::max(box.y0 + radius - p.y, p.y - (box.y1 - radius)));
    return p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1 && qx * qx + qy * qy <= radius * radius + kEps;
  });
}

void orb(BITMAP* b, Vec c, const std::vector<Pen>& layers) {
  // Each disc covers the middle of the one before, so only a ring of every outer layer stays
  // visible.
  for (const Pen& p : layers) disc(b, c, p.radius, p.colour);
}
