// Checks of TGA pictures and bitmap-font pictures, made before the library loads them.
#pragma once

#include <allegro.h>
#include <string>

// Why a TGA file cannot be loaded safely (not a plain file, cut short, a
// header of a kind the library does not read or of an empty or absurdly
// large picture), or "" when it can or is missing.
std::string tga_problem(const char* path);

// Why a TGA file cannot serve as the score's bitmap font: what tga_problem
// finds, or fewer glyph cells than the space up to the digit 9; "" when it
// can, or when it is missing or the library cannot load it (its loader then
// fails on it).
std::string font_problem(const char* path);

// The glyph cells that the library's bitmap-font loader finds in a picture.
int count_glyphs(BITMAP* b);
