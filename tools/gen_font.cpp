#include "gen_font.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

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

}  // namespace

void draw_text_centred(BITMAP* b, const std::string& text, Vec centre, const TextStyle& st) {
  const double h = std::round(kGridCapHeight * st.scale) + 2 * st.margin();
  draw_text(b, text, {std::round(centre.x - text_width(text, st) / 2.0), std::round(centre.y - h / 2.0)}, st);
}

// ------------------------------------------------------------- score font

namespace {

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

}  // namespace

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
