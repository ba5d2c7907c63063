/*
 * Lays out and draws text in an 8 x 16 bitmap font held as raw bytes. Layout measures each
 * character by its inked columns, and all texts by shared inked rows. LayoutSet picks the first
 * scale at which every text fits, DrawText sets the scaled font bits into a Mask, and Caption
 * places that mask in a cell and stamps a shadow, an outline and a vertical colour gradient.
 */
#include "drawing/Lettering.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace gfx {

bool Font::On(int code, int x, int y) const {
    if (code < 32 || code > 127 || x < 0 || x > 7 || y < 0 || y > 15) return false;
    // Bytes run row by row, 96 glyphs per row for codes 32..127, and bit x of a byte is column x.
    return (bits[static_cast<size_t>(y) * 96 + (code - 32)] >> x) & 1;
}

bool Font::Ink(int code, int& left, int& right) const {
    left = 8;
    right = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (On(code, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // False for a glyph with no ink, whose left and right then stay 8 and -1.
    return right >= 0;
}

void Font::InkRows(const std::string& text, int& top, int& bottom) const {
    top = 16;
    bottom = -1;
    for (unsigned char c : text)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (On(c, x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    // Text with no ink gets rows 0..0, a single row.
    if (bottom < 0) top = bottom = 0;
}

bool ReadFont(const std::string& path, Font& font) {
    std::ifstream in(path, std::ios::binary);
    font.bits.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The font must be exactly 16 * 96 bytes; an unreadable file reads as no bytes and fails.
    return font.bits.size() == 16 * 96;
}

TextLayout Layout(const Font& font, const std::string& text, int sx, int sy, const std::string& rowsOf) {
    TextLayout t;
    t.text = text;
    t.sx = sx;
    t.sy = sy;
    int bottom = 0;
    // Rows come from rowsOf when it is given, so texts measured against the same string share top
    // and height.
    font.InkRows(rowsOf.empty() ? text : rowsOf, t.top, bottom);
    t.rows = bottom - t.top + 1;
    int x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int l = 0, r = 0;
        const bool ink = font.Ink(static_cast<unsigned char>(text[i]), l, r);
        t.left.push_back(ink ? l : 0);
        t.pos.push_back(x);
        // The advance is the inked columns plus a one-column gap (none after the last character),
        // times sx; a blank glyph advances 4 * sx. Example: ink in columns 1..5 at sx 2 advances
        // 12 px.
        x += ink ? (r - l + 1 + (i + 1 < text.size() ? 1 : 0)) * sx : 4 * sx;
    }
    t.width = x;
    return t;
}

std::vector<TextLayout> LayoutSet(const Font& font, const std::vector<std::string>& texts, int maxWidth,
                                  std::initializer_list<std::pair<int, int>> scales) {
    std::string all;
    for (const std::string& text : texts) all += text;
    std::vector<TextLayout> set;
    // Scales are tried in order. If none fits, the last scale's layouts are returned, and an empty
    // scale list returns none.
    for (const auto& [sx, sy] : scales) {
        set.clear();
        bool fits = true;
        for (const std::string& text : texts) {
            set.push_back(Layout(font, text, sx, sy, all));
            fits = fits && set.back().width <= maxWidth;
        }
        if (fits) break;
    }
    return set;
}

// Each lit bit becomes an sx x sy block, with columns counted from the glyph's first inked column.
void DrawText(Mask& mask, const Font& font, const TextLayout& t, int x, int y) {
    for (size_t i = 0; i < t.text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t.text[i]);
        for (int fy = t.top; fy < t.top + t.rows; ++fy)
            for (int fx = t.left[i]; fx < 8; ++fx) {
                if (!font.On(c, fx, fy)) continue;
                for (int by = 0; by < t.sy; ++by)
                    for (int bx = 0; bx < t.sx; ++bx)
                        mask.Set(x + t.pos[i] + (fx - t.left[i]) * t.sx + bx, y + (fy - t.top) * t.sy + by, 1.0f);
            }
    }
}

void Caption(Canvas& canvas, const Font& font, const TextLayout& t, int x0, int y0, int w, int h,
             const CaptionStyle& style) {
    Mask mask(w, h);
    const int th = t.rows * t.sy;
    const int x = style.align == 0 ? style.pad : style.align == 2 ? w - style.pad - t.width : (w - t.width) / 2;
    const int y = (h - th) / 2;
    DrawText(mask, font, t, x, y);
    // Radius 1 grows the text by one pixel to each side but not diagonally.
    const Mask outline = Grow(mask, 1.0f);
    // The shadow (the outline moved 1 px right and down) goes first, then the outline, then the
    // text on top; the text runs from the top colour at its first row to the bottom colour at its
    // last.
    if (style.shadow.a > 0) canvas.Stamp(outline, x0, y0, [&](int, int) { return style.shadow; }, 1, 1);
    canvas.Stamp(outline, x0, y0, [&](int, int) { return style.outline; });
    canvas.Stamp(mask, x0, y0, [&](int, int py) {
        return Mix(style.top, style.bottom, Clamp01((py - y) / float(std::max(th - 1, 1))));
    });
}

}  // namespace gfx
