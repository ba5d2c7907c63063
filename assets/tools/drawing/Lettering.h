// Captions set in the built-in 8x16 font: glyphs magnified by whole
// factors, standing proportionally, with an outline and a drop shadow.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Canvas.h"

namespace gfx {

// The packed font: 16 rows of 96 bytes, bit n of byte j in row i is pixel
// (n, i) of the glyph with code 32 + j.
struct Font {
    std::vector<unsigned char> bits;
    bool On(int code, int x, int y) const;
    // Leftmost and rightmost columns with ink; false for an empty glyph.
    bool Ink(int code, int& left, int& right) const;
    // Rows with ink over the whole text.
    void InkRows(const std::string& text, int& top, int& bottom) const;
};

// False when the file cannot be read or is not a packed font.
bool ReadFont(const std::string& path, Font& font);

// Text set into a coverage mask. A font pixel becomes an sx by sy block
// (2-pixel strokes at factor 2). Each glyph takes its inked columns plus
// one column of space, a blank takes four columns.
struct TextLayout {
    std::string text;
    int sx = 1, sy = 1;
    int width = 0;          // in canvas pixels
    int top = 0, rows = 0;  // inked rows of the text (font rows)
    std::vector<int> left;  // per character: first font column drawn
    std::vector<int> pos;   // per character: canvas x offset
};

// rowsOf: the texts whose inked rows set the height, so that captions set
// side by side share one baseline (the text itself when empty).
TextLayout Layout(const Font& font, const std::string& text, int sx, int sy, const std::string& rowsOf = "");

// A set of captions that match: every text at the first of the
// magnifications at which all of them fit the width (the last one given when
// none does), each on the inked rows of the whole set.
std::vector<TextLayout> LayoutSet(const Font& font, const std::vector<std::string>& texts, int maxWidth,
                                  std::initializer_list<std::pair<int, int>> scales);

// The text's inked rows start at mask row y; x is the left edge.
void DrawText(Mask& mask, const Font& font, const TextLayout& t, int x, int y);

struct CaptionStyle {
    Color top, bottom;  // fill, a vertical gradient over the inked rows
    Color outline;      // one pixel wide
    Color shadow;       // the outline moved by one pixel down and right; alpha 0: none
    int align = 1;      // 0 left, 1 centre, 2 right
    int pad = 0;        // pixels from the edge when aligned left or right
};

// Lays the text into the box (x0, y0, w, h), centred vertically.
void Caption(Canvas& canvas, const Font& font, const TextLayout& t, int x0, int y0, int w, int h,
             const CaptionStyle& style);

}  // namespace gfx
