// The stroke lettering: one set of glyph outlines on a small grid, drawn with
// neon pens at any scale, for the title, the lettering on the power-ups and
// the game's score font sheet.
#pragma once

#include "gen_draw.h"

#include <string>
#include <vector>

// How text is rendered: grid scale, the pens (widest first) and the blank
// columns after each glyph.
struct TextStyle {
  double scale;
  std::vector<Pen> pens;
  int gap;
  double margin() const { return pens.front().radius; }
};

// The text drawn with its capitals centred on `centre`.
void draw_text_centred(BITMAP* b, const std::string& text, Vec centre, const TextStyle& st);

// The score font: every printable character in the cells Allegro reads a
// colour font from, drawn in the black the game prints in.
Bitmap make_font_sheet();
