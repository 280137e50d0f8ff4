// Vextora asset generator.
//
// Every sprite, the HUD and menu panels, the score font and the sound effects
// are drawn here from code, so the committed art can be rebuilt at any time
// and checked byte for byte against what this program produces.
//
//     gen_assets OUTDIR      writes OUTDIR/images/*.tga and OUTDIR/sounds/*.wav
//
// Geometry is plain double math evaluated at pixel centres: a shape centred
// on a pixel corner then comes out exactly symmetric, which matters for the
// sprites the game rotates about their centre.

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
// Inclusion tests get a little slack so that a boundary landing exactly on a
// pixel centre is decided the same way whatever the optimiser does.
constexpr double kEps = 1e-6;

// ------------------------------------------------------------------ colours

struct Rgb {
  int r, g, b;
};

bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool operator!=(Rgb a, Rgb b) { return !(a == b); }

// 24 bits per pixel: every colour picked here reaches the file unchanged.
constexpr int kDepth = 24;

constexpr Rgb kMagic{255, 0, 255};      // Allegro's transparent colour
constexpr Rgb kKeyYellow{255, 255, 0};  // ship mask: stays transparent; font: cell border
constexpr Rgb kKeyCyan{0, 255, 255};    // ship mask: gets the position colour
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{16, 12, 36};         // dark rim that keeps sprites readable on any grid

int clamp_channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

Rgb shade(Rgb c, double k) { return {clamp_channel(c.r * k), clamp_channel(c.g * k), clamp_channel(c.b * k)}; }

Rgb mix(Rgb a, Rgb b, double t) {
  return {clamp_channel(a.r + (b.r - a.r) * t), clamp_channel(a.g + (b.g - a.g) * t),
          clamp_channel(a.b + (b.b - a.b) * t)};
}

int col(Rgb c) { return makecol_depth(kDepth, c.r, c.g, c.b); }

Rgb rgb_at(BITMAP* b, int x, int y) {
  const int p = getpixel(b, x, y);
  return {getr_depth(kDepth, p), getg_depth(kDepth, p), getb_depth(kDepth, p)};
}

// The game loads everything at 16 bits per pixel; a colour that merely comes
// close to a key colour would collapse onto it there and vanish or be recoloured.
bool collapses_to(Rgb c, Rgb key) {
  return c != key && (c.r >> 3) == (key.r >> 3) && (c.g >> 2) == (key.g >> 2) && (c.b >> 3) == (key.b >> 3);
}

// ----------------------------------------------------------------- bitmaps

struct BitmapDeleter {
  void operator()(BITMAP* b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

Bitmap make_bitmap(int w, int h, Rgb fill = kMagic) {
  Bitmap bmp(create_bitmap_ex(kDepth, w, h));
  if (!bmp) throw std::runtime_error("cannot create a " + std::to_string(w) + "x" + std::to_string(h) + " bitmap");
  clear_to_color(bmp.get(), col(fill));
  return bmp;
}

void check_keys(BITMAP* b, const std::string& name, const std::vector<Rgb>& keys) {
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x)
      for (Rgb key : keys)
        if (collapses_to(rgb_at(b, x, y), key))
          throw std::runtime_error(name + ": pixel " + std::to_string(x) + "," + std::to_string(y) +
                                   " turns into a key colour at 16 bpp");
}

void save_image(BITMAP* b, const fs::path& dir, const std::string& name, const std::vector<Rgb>& keys = {kMagic}) {
  check_keys(b, name, keys);
  const std::string path = (dir / name).string();
  if (save_bitmap(path.c_str(), b, nullptr) != 0) throw std::runtime_error("cannot write " + path);
}

// Sprites face +x, so their upper and lower halves are mirror images; copying
// the top half down keeps the two sides identical to the pixel even where a
// polygon edge would otherwise round differently.
void mirror_top_to_bottom(BITMAP* b) {
  for (int y = 0; y < b->h / 2; ++y) blit(b, b, 0, y, 0, b->h - 1 - y, b->w, 1);
}

// Background pixels touching the artwork (4-neighbourhood) become the rim.
void outline(BITMAP* b, Rgb background, Rgb rim) {
  std::vector<std::pair<int, int>> edge;
  const int dx[] = {1, -1, 0, 0};
  const int dy[] = {0, 0, 1, -1};
  for (int y = 0; y < b->h; ++y)
    for (int x = 0; x < b->w; ++x) {
      if (rgb_at(b, x, y) != background) continue;
      for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        if (nx >= 0 && ny >= 0 && nx < b->w && ny < b->h && rgb_at(b, nx, ny) != background) {
          edge.emplace_back(x, y);
          break;
        }
      }
    }
  for (auto [x, y] : edge) putpixel(b, x, y, col(rim));
}

// ---------------------------------------------------------------- geometry

struct Vec {
  double x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double length(Vec a) { return std::sqrt(dot(a, a)); }
Vec polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }
Vec rotated(Vec a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

struct Box {
  double x0, y0, x1, y1;
};

Box grown(Box b, double d) { return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d}; }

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

void oval(BITMAP* b, Vec c, double rx, double ry, Rgb colour) {
  fill_where(b, {c.x - rx, c.y - ry, c.x + rx, c.y + ry}, colour, [&](Vec p) {
    const double u = (p.x - c.x) / rx, v = (p.y - c.y) / ry;
    return u * u + v * v <= 1.0 + kEps;
  });
}

void disc(BITMAP* b, Vec c, double r, Rgb colour) { oval(b, c, r, r, colour); }

void ring(BITMAP* b, Vec c, double r_in, double r_out, Rgb colour) {
  fill_where(b, grown({c.x, c.y, c.x, c.y}, r_out), colour, [&](Vec p) {
    const double d = length(p - c);
    return d >= r_in - kEps && d <= r_out + kEps;
  });
}

double distance_to_segment(Vec p, Vec a, Vec b) {
  const Vec ab = b - a;
  const double len2 = dot(ab, ab);
  const double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return length(p - (a + ab * t));
}

// A line of half-width `r` with round caps.
void stroke(BITMAP* b, Vec a, Vec e, double r, Rgb colour) {
  const Box area{std::min(a.x, e.x) - r, std::min(a.y, e.y) - r, std::max(a.x, e.x) + r, std::max(a.y, e.y) + r};
  fill_where(b, area, colour, [&](Vec p) { return distance_to_segment(p, a, e) <= r + kEps; });
}

void polyline(BITMAP* b, const std::vector<Vec>& pts, double r, Rgb colour) {
  for (size_t i = 1; i < pts.size(); ++i) stroke(b, pts[i - 1], pts[i], r, colour);
  if (pts.size() == 1) stroke(b, pts[0], pts[0], r, colour);
}

// A neon tube: a wide dim halo, the coloured glass and a hot core.
struct Pen {
  double radius;
  Rgb colour;
};

void neon_polyline(BITMAP* b, const std::vector<Vec>& pts, const std::vector<Pen>& pens) {
  for (const Pen& pen : pens) polyline(b, pts, pen.radius, pen.colour);
}

bool inside_polygon(Vec p, const std::vector<Vec>& pts) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec a = pts[i], c = pts[j];
    if ((a.y > p.y) != (c.y > p.y) && p.x < (c.x - a.x) * (p.y - a.y) / (c.y - a.y) + a.x) in = !in;
  }
  return in;
}

Box bounds(const std::vector<Vec>& pts) {
  Box box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (Vec p : pts) box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
  return box;
}

constexpr Box kNoClip{-1e9, -1e9, 1e9, 1e9};

// Fills the polygon, or only the part of it inside `clip`.
void fill_polygon(BITMAP* b, const std::vector<Vec>& pts, Rgb colour, Box clip = kNoClip) {
  const Box box = bounds(pts);
  const Box area{std::max(box.x0, clip.x0), std::max(box.y0, clip.y0), std::min(box.x1, clip.x1),
                 std::min(box.y1, clip.y1)};
  fill_where(b, area, colour, [&](Vec p) {
    return p.x >= clip.x0 && p.x <= clip.x1 && p.y >= clip.y0 && p.y <= clip.y1 && inside_polygon(p, pts);
  });
}

void round_rect(BITMAP* b, Box box, double radius, Rgb colour) {
  fill_where(b, box, colour, [&](Vec p) {
    const double qx = std::max(0.0, std::max(box.x0 + radius - p.x, p.x - (box.x1 - radius)));
    const double qy = std::max(0.0, std::max(box.y0 + radius - p.y, p.y - (box.y1 - radius)));
    return p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1 && qx * qx + qy * qy <= radius * radius + kEps;
  });
}

// An octagonal panel outline: a rectangle with its corners cut at 45 degrees.
std::vector<Vec> chamfered(Box b, double cut) {
  return {{b.x0 + cut, b.y0}, {b.x1 - cut, b.y0}, {b.x1, b.y0 + cut}, {b.x1, b.y1 - cut},
          {b.x1 - cut, b.y1}, {b.x0 + cut, b.y1}, {b.x0, b.y1 - cut}, {b.x0, b.y0 + cut}};
}

// Shrinking a chamfered panel by d keeps its diagonal edges parallel.
std::vector<Vec> chamfered_inset(Box b, double cut, double d) {
  return chamfered(grown(b, -d), std::max(0.0, cut - d * (std::sqrt(2.0) - 1.0)));
}

std::vector<Vec> transformed(const std::vector<Vec>& pts, Vec pivot, double scale, double angle, Vec at) {
  std::vector<Vec> out;
  for (Vec p : pts) out.push_back(at + rotated((p - pivot) * scale, angle));
  return out;
}

std::vector<Vec> closed(std::vector<Vec> pts) {
  pts.push_back(pts.front());
  return pts;
}

// --------------------------------------------------------------- randomness

// A fixed-seed generator of our own, so the noise in the art never changes.
struct Rng {
  uint32_t state;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  double unit() { return (next() >> 8) / 16777216.0; }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
};

double lattice(int x, int y, uint32_t seed) {
  uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x27d4eb2du) ^ (static_cast<uint32_t>(y) * 0x165667b1u);
  h = (h ^ (h >> 15)) * 0x85ebca6bu;
  h = (h ^ (h >> 13)) * 0xc2b2ae35u;
  h ^= h >> 16;
  return (h >> 8) / 16777216.0;
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Smooth value noise in [0, 1).
double value_noise(Vec p, uint32_t seed) {
  const double fx = std::floor(p.x), fy = std::floor(p.y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double tx = smooth(p.x - fx), ty = smooth(p.y - fy);
  const double top = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * tx;
  const double bottom = lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

// ------------------------------------------------------------- stroke font
//
// Glyphs are polylines on a grid 8 wide; capitals and digits span rows 0..12,
// lower case starts at row 4 and descenders reach row 16.  Each point is two
// base-36 digits (x then y) and a space lifts the pen.  The same outlines give
// the score font, the title and the lettering on the power-ups.

struct Glyph {
  char ch;
  const char* path;
};

constexpr Glyph kGlyphs[] = {
    {' ', ""},
    {'!', "4048 4b4c"},
    {'"', "2023 6063"},
    {'#', "202c 606c 0484 0888"},
    {'$', "81210304266688896b0b 404c"},
    {'%', "0020220200 800c 6a8a8c6c6a"},
    {'&', "8c141120405153080a2c5c88"},
    {'\'', "4043"},
    {'(', "40222a4c"},
    {')', "00222a0c"},
    {'*', "4349 2468 2864"},
    {'+', "424a 0686"},
    {',', "4b4d2f"},
    {'-', "0686"},
    {'.', "4b4c"},
    {'/', "800c"},
    {'0', "2060828a6c2c0a0220"},
    {'1', "02404c 2c6c"},
    {'2', "02206082840c8c"},
    {'3', "00804666888a6c2c0a"},
    {'4', "6c600888"},
    {'5', "80000565878a6c2c0a"},
    {'6', "6020020a2c6c8a886606"},
    {'7', "0080823c"},
    {'8', "2060828466888a6c2c0a0826040220 2666"},
    {'9', "2c6c8a82602002042686"},
    {':', "4445 4b4c"},
    {';', "4445 4b4d2f"},
    {'<', "82068a"},
    {'=', "0484 0888"},
    {'>', "02860a"},
    {'?', "02206082844648 4b4c"},
    {'@', "8c2c0a0220608289494484"},
    {'A', "0c0440848c 0787"},
    {'B', "0c006082846606 66888a6c0c"},
    {'C', "826020020a2c6c8a"},
    {'D', "005083895c0c00"},
    {'E', "80000c8c 0656"},
    {'F', "80000c 0656"},
    {'G', "826020020a2c6c8a8646"},
    {'H', "000c 808c 0686"},
    {'I', "2060 404c 2c6c"},
    {'J', "2080 606a4c2c0a"},
    {'K', "000c 80068c"},
    {'L', "000c8c"},
    {'M', "0c0046808c"},
    {'N', "0c008c80"},
    {'O', "2060828a6c2c0a0220"},
    {'P', "0c006082846606"},
    {'Q', "2060828a6c2c0a0220 598c"},
    {'R', "0c006082846606 468c"},
    {'S', "82602002042666888a6c2c0a"},
    {'T', "0080 404c"},
    {'U', "000a2c6c8a80"},
    {'V', "004c80"},
    {'W', "002c466c80"},
    {'X', "008c 800c"},
    {'Y', "004680 464c"},
    {'Z', "00800c8c"},
    {'[', "60202c6c"},
    {'\\', "008c"},
    {']', "20606c2c"},
    {'^', "044084"},
    {'_', "0e8e"},
    {'`', "3052"},
    {'a', "1464868c 88280a2c8c"},
    {'b', "000c6c8a866404"},
    {'c', "8424060a2c8c"},
    {'d', "808c2c0a062484"},
    {'e', "0888866424060a2c7c"},
    {'f', "7040222c 0464"},
    {'g', "8424060a2c8c 848e6g1g"},
    {'h', "000c 0464868c"},
    {'i', "24444c 2c6c 4041"},
    {'j', "24444e2g0g 4041"},
    {'k', "000c 74087c"},
    {'l', "20404c 2c6c"},
    {'m', "0c0434464c 465474868c"},
    {'n', "0c0464868c"},
    {'o', "2464868a6c2c0a0624"},
    {'p', "0g0464868a6c0c"},
    {'q', "8g8424060a2c8c"},
    {'r', "0c04 073474"},
    {'s', "84240628688a6c0c"},
    {'t', "202a4c7c 0464"},
    {'u', "040a2c6c8a 848c"},
    {'v', "044c84"},
    {'w', "042c466c84"},
    {'x', "048c 840c"},
    {'y', "040a2c8c 848e6g1g"},
    {'z', "04840c8c"},
    {'{', "60414526474b6c"},
    {'|', "404c"},
    {'}', "20414566474b2c"},
    {'~', "06244664"},
};

constexpr int kGridWidth = 8;      // digits always take the full width, so scores line up
constexpr int kGridCapHeight = 12; // baseline of capitals and digits
constexpr int kGridDescent = 16;   // lowest row a glyph may reach
constexpr int kSpaceWidth = 3;     // grid units of blank for ' '

int base36(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  throw std::runtime_error(std::string("bad glyph coordinate '") + c + "'");
}

using Strokes = std::vector<std::vector<Vec>>;

Strokes parse_glyph(const char* path) {
  Strokes strokes(1);
  const size_t n = std::strlen(path);
  for (size_t i = 0; i < n;) {
    if (path[i] == ' ') {
      strokes.emplace_back();
      ++i;
    } else if (i + 1 < n && path[i + 1] != ' ') {
      strokes.back().push_back({static_cast<double>(base36(path[i])), static_cast<double>(base36(path[i + 1]))});
      i += 2;
    } else {
      throw std::runtime_error(std::string("odd glyph path: ") + path);
    }
  }
  if (strokes.back().empty()) strokes.pop_back();
  return strokes;
}

const Glyph& glyph_for(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == c) return g;
  throw std::runtime_error(std::string("no glyph for '") + c + "'");
}

struct Extent {
  double left, width;  // in grid units
};

Extent glyph_extent(char c, const Strokes& strokes) {
  if (c >= '0' && c <= '9') return {0, kGridWidth};
  if (strokes.empty()) return {0, kSpaceWidth};
  double lo = kGridWidth, hi = 0;
  for (const auto& s : strokes)
    for (Vec p : s) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
  return {lo, hi - lo};
}

// How text is rendered: grid scale, the pens (widest first) and the blank
// columns after each glyph.
struct TextStyle {
  double scale;
  std::vector<Pen> pens;
  int gap;
  double margin() const { return pens.front().radius; }
};

int glyph_advance(char c, const TextStyle& st) {
  const Extent e = glyph_extent(c, parse_glyph(glyph_for(c).path));
  return static_cast<int>(std::lround(e.width * st.scale + 2 * st.margin())) + st.gap;
}

int glyph_height(const TextStyle& st) {
  return static_cast<int>(std::lround(kGridDescent * st.scale + 2 * st.margin()));
}

int text_width(const std::string& text, const TextStyle& st) {
  int w = 0;
  for (char c : text) w += glyph_advance(c, st);
  return text.empty() ? 0 : w - st.gap;
}

// Grid points snap to whole pixels so small lettering keeps crisp stems; the
// margin then puts odd-width pens on pixel centres and even ones on corners.
void draw_glyph(BITMAP* b, char c, Vec top_left, const TextStyle& st) {
  const Strokes strokes = parse_glyph(glyph_for(c).path);
  const Extent e = glyph_extent(c, strokes);
  const Vec origin = top_left + Vec{st.margin(), st.margin()};
  for (const Pen& pen : st.pens)
    for (const auto& s : strokes) {
      std::vector<Vec> pts;
      for (Vec p : s) pts.push_back(origin + Vec{std::round((p.x - e.left) * st.scale), std::round(p.y * st.scale)});
      polyline(b, pts, pen.radius, pen.colour);
    }
}

void draw_text(BITMAP* b, const std::string& text, Vec top_left, const TextStyle& st) {
  for (char c : text) {
    draw_glyph(b, c, top_left, st);
    top_left.x += glyph_advance(c, st);
  }
}

void draw_text_centred(BITMAP* b, const std::string& text, Vec centre, const TextStyle& st) {
  const double h = std::round(kGridCapHeight * st.scale) + 2 * st.margin();
  draw_text(b, text, {std::round(centre.x - text_width(text, st) / 2.0), std::round(centre.y - h / 2.0)}, st);
}

// ------------------------------------------------------------- score font

constexpr int kFirstChar = 32, kLastChar = 126;
constexpr int kFontPerRow = 16;
// Allegro ignores the colour passed when printing with a high-colour font and
// uses the glyphs' own pixels, so the glyphs are drawn in the black the game prints in.
constexpr Rgb kFontInk{0, 0, 0};
const TextStyle kFontStyle{1.0, {{1.0, kFontInk}}, 2};

// Allegro reads a colour font as a grid of glyph cells, each framed by yellow,
// with magenta for the transparent part of a cell.
// The characters of one row of the sheet, first and last.
std::pair<int, int> font_row(int row) {
  const int first = kFirstChar + row * kFontPerRow;
  return {first, std::min(kLastChar, first + kFontPerRow - 1)};
}

int font_row_width(int row) {
  int w = 1;
  for (int c = font_row(row).first; c <= font_row(row).second; ++c) w += glyph_advance(static_cast<char>(c), kFontStyle) + 1;
  return w;
}

Bitmap make_font_sheet() {
  const int cell_h = glyph_height(kFontStyle);
  const int rows = (kLastChar - kFirstChar + kFontPerRow) / kFontPerRow;
  int sheet_w = 0;
  for (int r = 0; r < rows; ++r) sheet_w = std::max(sheet_w, font_row_width(r));
  Bitmap sheet = make_bitmap(sheet_w, rows * (cell_h + 1) + 1, kKeyYellow);
  for (int r = 0; r < rows; ++r) {
    int x = 1;
    const int y = 1 + r * (cell_h + 1);
    for (int c = font_row(r).first; c <= font_row(r).second; ++c) {
      const int w = glyph_advance(static_cast<char>(c), kFontStyle);
      rectfill(sheet.get(), x, y, x + w - 1, y + cell_h - 1, col(kMagic));
      draw_glyph(sheet.get(), static_cast<char>(c), {static_cast<double>(x), static_cast<double>(y)}, kFontStyle);
      x += w + 1;
    }
  }
  return sheet;
}

// ---------------------------------------------------------------- the ship
//
// One ship outline serves the recolouring mask and the picture on the menu.
// Coordinates are for the upper half of the 24x24 sprite; the hull's lower
// edge lies on the centre line.

constexpr int kShipSize = 24;
constexpr Rgb kShipCockpit{150, 160, 200};
constexpr Rgb kShipCanopy{235, 240, 255};

const std::vector<Vec> kShipHull = {{22.5, 12}, {15, 8.5}, {7, 8}, {3, 9.5}, {3, 12}};
const std::vector<Vec> kShipWing = {{16, 10}, {7, 1.5}, {4, 1.5}, {5.5, 9.5}};
const std::vector<Vec> kShipWingRoot = {{7, 2.5}, {13, 9}};

std::vector<Vec> mirrored(const std::vector<Vec>& pts, double axis) {
  std::vector<Vec> out;
  for (Vec p : pts) out.push_back({p.x, 2 * axis - p.y});
  return out;
}

// The whole hull, both halves, as one closed loop.
std::vector<Vec> full_hull() {
  std::vector<Vec> out(kShipHull.begin(), kShipHull.end() - 1);
  const auto lower = mirrored(kShipHull, kShipSize / 2.0);
  out.insert(out.end(), lower.rbegin() + 1, lower.rend() - 1);
  return out;
}

Bitmap make_player_mask() {
  Bitmap bmp = make_bitmap(kShipSize, kShipSize, kKeyYellow);
  BITMAP* b = bmp.get();
  const double mid = kShipSize / 2.0;
  fill_polygon(b, kShipWing, kKeyCyan);
  polyline(b, kShipWingRoot, 0.5, kInk);
  fill_polygon(b, kShipHull, kMagic);
  rectfill(b, 1, 9, 2, 11, col(kKeyCyan));  // engine nozzle
  oval(b, {14, mid}, 4, 2.2, kInk);
  oval(b, {14.5, mid}, 2.8, 1.2, kShipCockpit);
  putpixel(b, 15, 11, col(kShipCanopy));
  putpixel(b, 16, 11, col(kShipCanopy));
  mirror_top_to_bottom(b);
  outline(b, kKeyYellow, kInk);
  return bmp;
}

// ------------------------------------------------------------ projectiles

Bitmap make_player_bullet() {
  Bitmap bmp = make_bitmap(12, 12);
  BITMAP* b = bmp.get();
  oval(b, {6, 6}, 5.8, 2.6, {255, 120, 20});
  oval(b, {6.5, 6}, 4.6, 1.7, {255, 220, 80});
  oval(b, {7.2, 6}, 3.2, 0.9, kWhite);
  return bmp;
}

// Concentric discs, outermost first: a glowing orb.
void orb(BITMAP* b, Vec c, const std::vector<Pen>& layers) {
  for (const Pen& p : layers) disc(b, c, p.radius, p.colour);
}

Bitmap make_enemy_bullet() {
  Bitmap bmp = make_bitmap(8, 8);
  orb(bmp.get(), {4, 4}, {{3.9, {170, 10, 60}}, {3.0, {255, 50, 100}}, {1.9, {255, 170, 190}}, {0.8, kWhite}});
  return bmp;
}

// ---------------------------------------------------------------- enemies

// Four swept blades around a hub: reads as spinning even while standing still.
Bitmap make_drone() {
  constexpr Rgb kLime{150, 255, 40}, kBladeEdge{70, 170, 20}, kHub{20, 45, 20}, kEye{255, 60, 60};
  constexpr int kBlades = 4;
  Bitmap bmp = make_bitmap(16, 16);
  BITMAP* b = bmp.get();
  const Vec c{8, 8};
  const auto blade_reach = [&](Vec p, double inner, double outer) {
    const Vec d = p - c;
    const double turn = std::atan2(d.y, d.x) / (2 * kPi) * kBlades;
    return length(d) <= inner + (outer - inner) * (turn - std::floor(turn)) + kEps;
  };
  fill_where(b, {0, 0, 16, 16}, kBladeEdge, [&](Vec p) { return blade_reach(p, 3.5, 7.4); });
  fill_where(b, {0, 0, 16, 16}, kLime, [&](Vec p) { return blade_reach(p, 3.0, 6.2); });
  disc(b, c, 3.4, kLime);
  disc(b, c, 2.4, kHub);
  disc(b, c + Vec{0.8, 0}, 1.2, kEye);
  outline(b, kMagic, kInk);
  return bmp;
}

// The pixels of a ring that lie within `half_angle` of the direction `facing`.
void arc_band(BITMAP* b, Vec c, double r_in, double r_out, double facing, double half_angle, Rgb colour) {
  fill_where(b, grown({c.x, c.y, c.x, c.y}, r_out), colour, [&](Vec p) {
    const Vec d = p - c;
    const double r = length(d);
    const double off = std::fabs(std::remainder(std::atan2(d.y, d.x) - facing, 2 * kPi));
    return r >= r_in - kEps && r <= r_out + kEps && off <= half_angle + kEps;
  });
}

Bitmap make_droid() {
  constexpr Rgb kOrange{255, 150, 30}, kPods{180, 80, 20}, kPanel{120, 50, 15}, kVisor{90, 240, 255},
      kCore{255, 225, 150};
  Bitmap bmp = make_bitmap(24, 24);
  BITMAP* b = bmp.get();
  const Vec c{12, 12};
  round_rect(b, {6, 1.5, 16, 7.5}, 2, kPods);
  round_rect(b, {6, 16.5, 16, 22.5}, 2, kPods);
  rectfill(b, 8, 3, 13, 3, col(kOrange));
  rectfill(b, 8, 20, 13, 20, col(kOrange));
  disc(b, c, 8.3, kOrange);
  disc(b, c, 6.2, kPanel);
  arc_band(b, c, 4.0, 7.4, 0, 0.75, kVisor);
  disc(b, c, 2.4, kCore);
  outline(b, kMagic, kInk);
  return bmp;
}

// A gun barrel along +x from the sprite centre, with a neon muzzle.
void barrel(BITMAP* b, double from_x, double half_width, Rgb steel, Rgb muzzle) {
  const double mid = b->h / 2.0, end = b->w - 1.5;
  round_rect(b, {from_x, mid - half_width, end, mid + half_width}, 1, steel);
  round_rect(b, {from_x, mid - 0.5, end - 3, mid + 0.5}, 0, shade(steel, 0.55));
  round_rect(b, {end - 3, mid - half_width - 0.5, end, mid + half_width + 0.5}, 1, muzzle);
}

// A domed gun housing: dark rim, coloured shell and a highlight up and left.
void dome(BITMAP* b, Vec c, double r, Rgb shell) {
  disc(b, c, r, shade(shell, 0.45));
  disc(b, c, r - 1.5, shell);
  disc(b, c + Vec{-r * 0.3, -r * 0.3}, r * 0.32, mix(shell, kWhite, 0.6));
}

Bitmap make_turret() {
  constexpr Rgb kPlate{70, 80, 115}, kPlateEdge{40, 46, 72}, kLamp{255, 50, 70}, kShell{225, 45, 65},
      kSteel{160, 170, 200};
  Bitmap bmp = make_bitmap(32, 32);
  BITMAP* b = bmp.get();
  const Vec c{16, 16};
  round_rect(b, {2.5, 2.5, 29.5, 29.5}, 4, kPlateEdge);
  round_rect(b, {4, 4, 28, 28}, 3, kPlate);
  for (int k = 0; k < 4; ++k) disc(b, c + polar(12.7, kPi / 4 + k * kPi / 2), 1.7, kLamp);
  ring(b, c, 8.2, 9.4, kPlateEdge);  // the turntable the dome swivels on
  barrel(b, 16, 3, kSteel, kLamp);
  dome(b, c, 7.5, kShell);
  outline(b, kMagic, kInk);
  return bmp;
}

// Caterpillar tracks above and below a vehicle facing +x.
void tracks(BITMAP* b, int x0, int x1, int thickness, Rgb tread, Rgb cleat) {
  for (int y0 : {2, b->h - 2 - thickness}) {
    rectfill(b, x0, y0, x1, y0 + thickness - 1, col(tread));
    for (int x = x0 + 1; x < x1; x += 3) vline(b, x, y0 + 1, y0 + thickness - 2, col(cleat));
  }
}

Bitmap make_turret_droid() {
  constexpr Rgb kTread{45, 42, 60}, kCleat{110, 105, 140}, kHull{95, 40, 165}, kShell{175, 85, 255},
      kSteel{205, 195, 235}, kMuzzle{235, 130, 255};
  Bitmap bmp = make_bitmap(32, 32);
  BITMAP* b = bmp.get();
  const Vec c{16, 16};
  tracks(b, 3, 27, 7, kTread, kCleat);
  round_rect(b, {5, 8, 27, 24}, 3, kHull);
  round_rect(b, {6.5, 9.5, 25.5, 22.5}, 2, shade(kHull, 1.35));
  barrel(b, 16, 2, kSteel, kMuzzle);
  dome(b, c, 7.5, kShell);
  outline(b, kMagic, kInk);
  return bmp;
}

Bitmap make_rocket() {
  constexpr Rgb kBody{225, 230, 242}, kNose{255, 55, 55}, kFin{200, 30, 45}, kFlame{255, 150, 30},
      kFlameCore{255, 240, 150}, kWindow{80, 200, 255};
  Bitmap bmp = make_bitmap(32, 32);
  BITMAP* b = bmp.get();
  fill_polygon(b, {{8, 13.5}, {0.5, 16}, {8, 18.5}}, kFlame);
  fill_polygon(b, {{8, 14.5}, {3.5, 16}, {8, 17.5}}, kFlameCore);
  fill_polygon(b, {{8, 13}, {15, 13}, {11, 6}, {6.5, 6}}, kFin);
  round_rect(b, {7.5, 12.5, 25, 19.5}, 2, kBody);
  rectfill(b, 11, 13, 12, 15, col(kNose));
  fill_polygon(b, {{24, 12.5}, {31, 16}, {24, 19.5}}, kNose);
  disc(b, {20, 16}, 1.9, kWindow);
  mirror_top_to_bottom(b);
  outline(b, kMagic, kInk);
  return bmp;
}

struct Crater {
  Vec c;
  double r;
};

constexpr double kLightX = -0.55, kLightY = -0.62, kLightZ = 0.56;  // from the upper left, unit length

// Inside a crater the far wall catches the light; just outside, the raised rim does.
double crater_light(Vec p, const std::vector<Crater>& craters) {
  double light = 1.0;
  for (const Crater& cr : craters) {
    const Vec q = (p - cr.c) * (1.0 / cr.r);
    const double facing = q.x * kLightX + q.y * kLightY, qd = length(q);
    if (qd < 1.0) light *= 0.72 + 0.45 * std::max(0.0, -facing);
    else if (qd < 1.35) light *= 1.0 + 0.25 * std::max(0.0, facing);
  }
  return light;
}

// A lumpy sphere with value-noise grain and craters.
Bitmap make_rock(int size, uint32_t seed, int crater_count) {
  constexpr Rgb kRock{132, 114, 100};
  Bitmap bmp = make_bitmap(size, size);
  Rng rng{seed};
  const double radius = size / 2.0 - 1.5;
  const Vec c{size / 2.0, size / 2.0};
  double amp[5], phase[5];
  for (int k = 0; k < 5; ++k) amp[k] = rng.range(0.04, 0.12) / (1 + 0.3 * k), phase[k] = rng.range(0, 2 * kPi);
  std::vector<Crater> craters;
  for (int k = 0; k < crater_count; ++k)
    craters.push_back({c + polar(rng.range(0, radius * 0.55), rng.range(0, 2 * kPi)), rng.range(0.14, 0.24) * radius});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Vec p{x + 0.5, y + 0.5}, d = p - c;
      const double theta = std::atan2(d.y, d.x);
      double edge = radius * 0.88;
      for (int k = 0; k < 5; ++k) edge += radius * amp[k] * std::sin((k + 2) * theta + phase[k]);
      const double r = length(d) / edge;
      if (r > 1.0) continue;
      const double nz = std::sqrt(std::max(0.0, 1.0 - r * r));
      double light = 0.18 + 0.95 * std::max(0.0, (d.x / edge) * kLightX + (d.y / edge) * kLightY + nz * kLightZ);
      const double grain = 0.8 + 0.25 * value_noise(p * (6.0 / size), seed) + 0.15 * value_noise(p * (16.0 / size), seed + 1);
      light *= crater_light(p, craters) * grain;
      putpixel(bmp.get(), x, y, col(shade(kRock, light)));
    }
  outline(bmp.get(), kMagic, kInk);
  return bmp;
}

constexpr Rgb kSnakeScale{0, 190, 160}, kSnakeGlow{70, 255, 215};

Bitmap make_snake_head() {
  constexpr Rgb kEye{10, 20, 30}, kTongue{255, 60, 80};
  Bitmap bmp = make_bitmap(8, 8);
  BITMAP* b = bmp.get();
  oval(b, {3.6, 4}, 3.6, 3.8, kSnakeScale);
  oval(b, {4.2, 4}, 2.6, 2.4, kSnakeGlow);
  rectfill(b, 7, 3, 7, 4, col(kTongue));
  putpixel(b, 5, 2, col(kEye));
  putpixel(b, 5, 5, col(kEye));
  return bmp;
}

Bitmap make_snake_body() {
  Bitmap bmp = make_bitmap(8, 8);
  orb(bmp.get(), {4, 4}, {{3.7, shade(kSnakeScale, 0.75)}, {2.8, kSnakeGlow}, {1.9, kSnakeScale}, {0.8, kWhite}});
  return bmp;
}

// --------------------------------------------------------------- power-ups

constexpr int kPowerUpSize = 24;
constexpr Rgb kCapsuleFill{16, 14, 38};
const TextStyle kTinyText{0.5, {{0.5, kWhite}}, 1};

// A rounded capsule in the power-up's colour; the symbol goes on top.
Bitmap make_capsule(Rgb colour) {
  Bitmap bmp = make_bitmap(kPowerUpSize, kPowerUpSize);
  const double s = kPowerUpSize;
  round_rect(bmp.get(), {0, 0, s, s}, 6, shade(colour, 0.4));
  round_rect(bmp.get(), {1, 1, s - 1, s - 1}, 5, colour);
  round_rect(bmp.get(), {2.5, 2.5, s - 2.5, s - 2.5}, 3.6, kCapsuleFill);
  return bmp;
}

// Lettering with a coloured shadow one pixel down, so it glows on the capsule.
void capsule_label(BITMAP* b, const std::string& text, double y, Rgb colour) {
  const Vec centre{kPowerUpSize / 2.0, y};
  draw_text_centred(b, text, centre + Vec{0, 1}, {kTinyText.scale, {{0.5, colour}}, kTinyText.gap});
  draw_text_centred(b, text, centre, kTinyText);
}

Bitmap make_points() {
  constexpr Rgb kGold{255, 200, 40};
  Bitmap bmp = make_capsule(kGold);
  capsule_label(bmp.get(), "100", kPowerUpSize / 2.0, kGold);
  return bmp;
}

// Bullets in a row over "MG": the gun that fires faster.
Bitmap make_machine_gun() {
  constexpr Rgb kGreen{60, 255, 110};
  Bitmap bmp = make_capsule(kGreen);
  for (int k = 0; k < 3; ++k) oval(bmp.get(), {7.0 + 5 * k, 7.5}, 1.2, 2.0, kGreen);
  capsule_label(bmp.get(), "MG", 14.5, kGreen);
  return bmp;
}

Bitmap make_five_way() {
  constexpr Rgb kBlue{70, 200, 255};
  Bitmap bmp = make_capsule(kBlue);
  const Vec base{12, 19};
  for (int k = -2; k <= 2; ++k) {
    const Vec tip = base + polar(12.0, -kPi / 2 + k * kPi / 7);
    stroke(bmp.get(), base, tip, 0.6, kBlue);
    disc(bmp.get(), tip, 1.4, kWhite);
  }
  disc(bmp.get(), base, 1.6, kWhite);
  return bmp;
}

// The three-bladed radiation sign, blades down, up-left and up-right.
Bitmap make_nuke() {
  constexpr Rgb kYellow{255, 215, 30}, kBlade{24, 18, 8};
  Bitmap bmp = make_capsule(kYellow);
  const Vec c{12, 12};
  disc(bmp.get(), c, 8.6, kYellow);
  fill_where(bmp.get(), grown({c.x, c.y, c.x, c.y}, 8), kBlade, [&](Vec p) {
    const Vec d = p - c;
    const double r = length(d);
    const double a = std::atan2(d.y, d.x) - kPi / 2;  // screen y points down: a blade straight down
    return r >= 2.6 && r <= 7.4 && std::fabs(std::remainder(a, 2 * kPi / 3)) <= kPi / 6;
  });
  disc(bmp.get(), c, 1.5, kBlade);
  return bmp;
}

Bitmap make_spiral() {
  constexpr Rgb kPink{255, 90, 215};
  Bitmap bmp = make_capsule(kPink);
  constexpr double kTurns = 2.25, kInner = 0.6, kOuter = 8.2;
  std::vector<Vec> pts;
  for (double t = 0; t <= 1.0 + kEps; t += 1.0 / 160)
    pts.push_back(Vec{12, 12} + polar(kInner + (kOuter - kInner) * t, t * kTurns * 2 * kPi));
  neon_polyline(bmp.get(), pts, {{1.0, shade(kPink, 0.55)}, {0.55, mix(kPink, kWhite, 0.45)}});
  return bmp;
}

// -------------------------------------------------------------- menu panel

constexpr int kPanelW = 320, kPanelH = 240;
constexpr Rgb kNavy{10, 10, 30};
constexpr Rgb kFrameHalo{20, 70, 115}, kFrame{60, 225, 255};
constexpr Rgb kPaper{224, 230, 246};
constexpr int kMenuTitleBottom = 78;   // dark title area above, light menu area below

// The highlighted menu bar blows its exhaust out of its right end, which sits
// at x 200 of the panel.  A see-through window right of the bars lets those
// sparks, and the moving backdrop behind them, show through the panel.  The
// title's lower rim and the panel's own right rim frame its top and right
// side; a neon line closes it towards the bars and the score lines.
constexpr int kPortLeft = 201;    // neon column; clear from the next one on
constexpr int kPortBottom = 193;  // neon row; clear down to the one above

// A chamfered panel: halo, neon rim, then the dark inside.
void neon_panel(BITMAP* b, Box box, double cut, Rgb inside) {
  fill_polygon(b, chamfered(box, cut), kFrameHalo);
  fill_polygon(b, chamfered_inset(box, cut, 1), kFrame);
  fill_polygon(b, chamfered_inset(box, cut, 3), inside);
}

// A floor of glowing grid lines running to a vanishing point.
void perspective_grid(BITMAP* b, Box area, Rgb colour) {
  set_clip_rect(b, static_cast<int>(area.x0), static_cast<int>(area.y0), static_cast<int>(area.x1),
                static_cast<int>(area.y1));
  const double cx = (area.x0 + area.x1) / 2, depth = area.y1 - area.y0;
  for (int k = 1; k <= 6; ++k) {
    const int y = static_cast<int>(area.y0 + depth * (k / 6.0) * (k / 6.0));
    hline(b, static_cast<int>(area.x0), y, static_cast<int>(area.x1), col(colour));
  }
  for (int k = -12; k <= 12; ++k)
    line(b, static_cast<int>(cx + k * 10), static_cast<int>(area.y0), static_cast<int>(cx + k * 60),
         static_cast<int>(area.y1), col(colour));
  set_clip_rect(b, 0, 0, b->w - 1, b->h - 1);
}

void menu_title(BITMAP* b) {
  const TextStyle title{3.0, {{4.5, {90, 20, 110}}, {3.0, {255, 70, 200}}, {1.3, {255, 215, 250}}}, 4};
  perspective_grid(b, {4, 52, kPanelW - 5.0, kMenuTitleBottom - 3.0}, {70, 30, 110});
  draw_text_centred(b, "VEXTORA", {kPanelW / 2.0, 34}, title);
  rectfill(b, 3, kMenuTitleBottom - 3, kPanelW - 4, kMenuTitleBottom - 1, col(kFrame));
}

// The exhaust window, cut out of the paper between the title rim and the
// panel's right rim.
void menu_port(BITMAP* b) {
  const int right = kPanelW - 4;  // last paper column before the panel's rim
  rectfill(b, kPortLeft, kMenuTitleBottom, right, kPortBottom, col(kFrame));
  rectfill(b, kPortLeft + 1, kMenuTitleBottom, right, kPortBottom - 1, col(kMagic));
}

// A small badge under the window: the ship cruising along +x, the same way
// the exhaust leaves the menu bars, drawn as neon lines over a few stars.
void menu_badge(BITMAP* b, Box box) {
  constexpr Rgb kHullGlow{255, 70, 200}, kWingGlow{60, 225, 255}, kStar{200, 210, 255};
  fill_polygon(b, chamfered(box, 5), kFrame);
  fill_polygon(b, chamfered_inset(box, 5, 1.5), kNavy);
  Rng rng{0x5eed1234u};
  for (int k = 0; k < 12; ++k) {
    const int x = static_cast<int>(rng.range(box.x0 + 4, box.x1 - 4)), y = static_cast<int>(rng.range(box.y0 + 3, box.y1 - 3));
    putpixel(b, x, y, col(shade(kStar, rng.range(0.35, 1.0))));
  }
  const Vec pivot{kShipSize / 2.0, kShipSize / 2.0}, at{(box.x0 + box.x1) / 2 + 6, (box.y0 + box.y1) / 2};
  const double scale = 1.2;
  const auto place = [&](const std::vector<Vec>& pts) { return transformed(pts, pivot, scale, 0, at); };
  const Vec exhaust = place({{2.0, pivot.y}})[0];
  oval(b, exhaust + Vec{-5, 0}, 7, 2.2, {200, 70, 10});
  oval(b, exhaust + Vec{-3, 0}, 4.5, 1.3, {255, 175, 50});
  oval(b, exhaust + Vec{-1.5, 0}, 2.2, 0.6, kWhite);
  const std::vector<Pen> wing_pens{{1.2, shade(kWingGlow, 0.4)}, {0.5, kWingGlow}};
  neon_polyline(b, closed(place(kShipWing)), wing_pens);
  neon_polyline(b, closed(place(mirrored(kShipWing, pivot.y))), wing_pens);
  // The hull hides the wing roots, like the sprite's hull does.
  fill_polygon(b, place(full_hull()), kNavy);
  neon_polyline(b, closed(place(full_hull())), {{1.2, shade(kHullGlow, 0.4)}, {0.5, kHullGlow}});
  oval(b, place({{14.5, pivot.y}})[0], 2.5, 0.9, mix(kWingGlow, kWhite, 0.5));
}

Bitmap make_menu_panel() {
  Bitmap bmp = make_bitmap(kPanelW, kPanelH);
  BITMAP* b = bmp.get();
  const Box panel{0, 0, static_cast<double>(kPanelW), static_cast<double>(kPanelH)};
  constexpr double kCut = 14;
  neon_panel(b, panel, kCut, kNavy);
  // The menu items and the score lines are printed in black below the title.
  fill_polygon(b, chamfered_inset(panel, kCut, 3), kPaper, {0, kMenuTitleBottom, kPanelW, kPanelH});
  menu_title(b);
  menu_port(b);
  menu_badge(b, {224, 199, 300, 233});
  hline(b, 12, 186, kPortLeft - 5, col(shade(kPaper, 0.82)));  // sets the score lines apart from the menu items
  return bmp;
}

// ---------------------------------------------------------------- play HUD

constexpr int kHudW = 320, kHudH = 240;
constexpr double kHudStripTop = 210;

// A dark strip along the bottom for the lives, with a light box at the right
// for the score.  Both shapes run past the image edge so only their top
// corners are cut.
Bitmap make_hud() {
  Bitmap bmp = make_bitmap(kHudW, kHudH);
  BITMAP* b = bmp.get();
  neon_panel(b, {0, kHudStripTop, kHudW, kHudH + 8.0}, 5, kNavy);
  hline(b, 6, static_cast<int>(kHudStripTop) + 5, kHudW - 1, col(kFrameHalo));
  const Box score{222, kHudStripTop + 2, kHudW + 8.0, kHudH + 8.0};
  fill_polygon(b, chamfered(score, 6), kFrame);
  fill_polygon(b, chamfered_inset(score, 6, 2), kPaper);
  return bmp;
}

// ------------------------------------------------------------------ sounds

constexpr int kRate = 22050;
constexpr double kPeak = 0.72;     // of full scale: headroom against clipping
constexpr double kFade = 0.004;    // seconds of fade at both ends, so nothing clicks
constexpr double kAttack = 0.002;  // seconds for a tone to swell to full loudness
constexpr double kMaxLength = 0.48;

using Wave = std::vector<double>;

Wave silence(double seconds) {
  if (seconds > kMaxLength) throw std::runtime_error("sound longer than the game allows");
  return Wave(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
}

enum class Shape { Sine, Triangle, SoftSquare };

double oscillator(Shape shape, double phase) {  // phase in cycles, [0, 1)
  switch (shape) {
    case Shape::Sine: return std::sin(2 * kPi * phase);
    case Shape::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Shape::SoftSquare: return std::tanh(4.0 * std::sin(2 * kPi * phase)) / std::tanh(4.0);
  }
  return 0;
}

// A tone that glides exponentially from f0 to f1 and dies away with time
// constant `decay`.
struct Tone {
  double start, length, f0, f1, amp, decay;
  Shape shape;
};

double envelope(int i, int n, double decay) {
  const double t = static_cast<double>(i) / kRate;
  const double edges = std::min({1.0, t / kAttack, (n - i) / (kAttack * kRate)});
  return edges * std::exp(-t / decay);
}

void add_tone(Wave& w, const Tone& tone) {
  const int first = static_cast<int>(std::lround(tone.start * kRate));
  const int n = static_cast<int>(std::lround(tone.length * kRate));
  double phase = 0;
  for (int i = 0; i < n && first + i < static_cast<int>(w.size()); ++i) {
    const double f = tone.f0 * std::pow(tone.f1 / tone.f0, static_cast<double>(i) / n);
    w[first + i] += tone.amp * envelope(i, n, tone.decay) * oscillator(tone.shape, phase);
    phase += f / kRate;
    phase -= std::floor(phase);
  }
}

// White noise through a one-pole low-pass; small `brightness` means duller.
struct Noise {
  double start, length, amp, decay, brightness;
  uint32_t seed;
};

void add_noise(Wave& w, const Noise& noise) {
  const int first = static_cast<int>(std::lround(noise.start * kRate));
  const int n = static_cast<int>(std::lround(noise.length * kRate));
  Rng rng{noise.seed};
  double level = 0;
  for (int i = 0; i < n && first + i < static_cast<int>(w.size()); ++i) {
    level += noise.brightness * (rng.range(-1, 1) - level);
    w[first + i] += noise.amp * envelope(i, n, noise.decay) * level;
  }
}

std::vector<int16_t> finish(Wave w) {
  double peak = 0;
  for (double s : w) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) throw std::runtime_error("silent sound");
  const double fade = kFade * kRate;
  std::vector<int16_t> out;
  for (size_t i = 0; i < w.size(); ++i) {
    const double edge = std::min({1.0, i / fade, (w.size() - 1 - i) / fade});
    out.push_back(static_cast<int16_t>(std::lround(w[i] / peak * kPeak * edge * 32767.0)));
  }
  return out;
}

void put_le(std::string& out, uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xff);
}

// Mono 16-bit PCM in a plain RIFF container.
void write_wav(const fs::path& dir, const std::string& name, const Wave& wave) {
  constexpr int kBits = 16, kChannels = 1, kBlock = kChannels * kBits / 8;
  const std::vector<int16_t> samples = finish(wave);
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * kBlock);
  std::string out = "RIFF";
  put_le(out, 36 + data_bytes, 4);
  out += "WAVEfmt ";
  put_le(out, 16, 4);
  put_le(out, 1, 2);  // PCM
  put_le(out, kChannels, 2);
  put_le(out, kRate, 4);
  put_le(out, kRate * kBlock, 4);
  put_le(out, kBlock, 2);
  put_le(out, kBits, 2);
  out += "data";
  put_le(out, data_bytes, 4);
  for (int16_t s : samples) put_le(out, static_cast<uint16_t>(s), 2);
  const fs::path path = dir / name;
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

// A bright zap diving down in pitch, with a click of noise on the attack.
Wave make_shoot() {
  Wave w = silence(0.16);
  add_tone(w, {0, 0.16, 1500, 320, 1.0, 0.05, Shape::SoftSquare});
  add_tone(w, {0, 0.16, 3000, 640, 0.25, 0.03, Shape::Sine});
  add_noise(w, {0, 0.03, 0.35, 0.012, 0.35, 0x51a9u});
  return w;
}

// Lower, softer-edged and muffled: the enemy's gun must not sound like ours.
Wave make_enemy_shoot() {
  Wave w = silence(0.24);
  add_tone(w, {0, 0.24, 520, 130, 1.0, 0.08, Shape::Triangle});
  add_tone(w, {0, 0.24, 260, 65, 0.45, 0.09, Shape::SoftSquare});
  add_noise(w, {0, 0.12, 0.5, 0.04, 0.08, 0xe7e3u});
  return w;
}

// Hi-lo-hi-lo, like a klaxon.
Wave make_new_enemy() {
  constexpr double kBeep = 0.095, kStep = 0.11, kHigh = 988, kLow = 740, kSustain = 10;
  Wave w = silence(4 * kStep);
  for (int k = 0; k < 4; ++k) {
    const double f = k % 2 == 0 ? kHigh : kLow;
    add_tone(w, {k * kStep, kBeep, f, f, 1.0, kSustain, Shape::SoftSquare});
    add_tone(w, {k * kStep, kBeep, f / 2, f / 2, 0.4, kSustain, Shape::Sine});
  }
  return w;
}

// A major arpeggio, C E G C, each bell ringing on under the next.
Wave make_powerup() {
  constexpr double kStep = 0.07, kRing = 0.22, kDecay = 0.09;
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  Wave w = silence(3 * kStep + kRing);
  for (int k = 0; k < 4; ++k) {
    add_tone(w, {k * kStep, kRing, notes[k], notes[k], 1.0, kDecay, Shape::Sine});
    add_tone(w, {k * kStep, kRing, 2 * notes[k], 2 * notes[k], 0.3, kDecay / 2, Shape::Sine});
  }
  return w;
}

// -------------------------------------------------------------------- main

struct ImageJob {
  const char* name;
  Bitmap (*make)();
};

Bitmap make_asteroid() { return make_rock(64, 0xa57e201du, 5); }
Bitmap make_small_asteroid() { return make_rock(16, 0x5a11ab1eu, 1); }

void write_images(const fs::path& dir) {
  save_image(make_player_mask().get(), dir, "player_mask.tga", {kMagic, kKeyYellow, kKeyCyan});
  save_image(make_font_sheet().get(), dir, "testfont.tga", {kMagic, kKeyYellow});
  const ImageJob jobs[] = {
      {"bullet2.tga", make_player_bullet}, {"menu_bg.tga", make_menu_panel},
      {"hud.tga", make_hud},               {"drone.tga", make_drone},
      {"droid.tga", make_droid},           {"turret.tga", make_turret},
      {"enemybullet.tga", make_enemy_bullet}, {"turretdroid.tga", make_turret_droid},
      {"rocket.tga", make_rocket},         {"asteroid.tga", make_asteroid},
      {"smallast.tga", make_small_asteroid}, {"snakehead.tga", make_snake_head},
      {"snakebody.tga", make_snake_body},  {"100.tga", make_points},
      {"mg.tga", make_machine_gun},        {"5mg.tga", make_five_way},
      {"nuke.tga", make_nuke},             {"spiral.tga", make_spiral},
  };
  for (const ImageJob& job : jobs) save_image(job.make().get(), dir, job.name);
}

void write_sounds(const fs::path& dir) {
  write_wav(dir, "shoot.wav", make_shoot());
  write_wav(dir, "enemyshoot.wav", make_enemy_shoot());
  write_wav(dir, "newenemy.wav", make_new_enemy());
  write_wav(dir, "powerup.wav", make_powerup());
}

fs::path make_dir(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) throw std::runtime_error("cannot create directory " + path.string());
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "gen_assets");
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "gen_assets: cannot start Allegro\n");
    return 1;
  }
  try {
    const fs::path out(argv[1]);
    write_images(make_dir(out / "images"));
    write_sounds(make_dir(out / "sounds"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
END_OF_MAIN()
