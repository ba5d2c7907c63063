/*
 * Draws text from a font texture that is built on first use from an embedded bit table, and plays
 * the two sound effects at the configured volume. DrawTextGL emits one quad a byte inside a single
 * batch and restores the matrix it shifts for alignment.
 */
#include <GL/glew.h>

#include "TextAndSound.h"

#include "Startup.h"
#include "framework/Embedded.h"
#include "framework/GLTexture.h"
#include "framework/Pixmap.h"
#include "framework/Random.h"

unsigned int FontTexture = 0;

namespace {

// The 96 glyphs side by side in a 1024x16 strip: set bits opaque white,
// clear bits transparent. Columns 768 and up stay clear.
unsigned int MakeFontTexture() {
    const unsigned char* font = nullptr;
    std::size_t length = 0;
    fw::TPixmapPtr pixmap = fw::TPixmap::Create(1024, 16, fw::PF_RGBA8888, 4);
    // When the font file is missing or shorter than 1536 bytes, no bits are written and the
    // texture is made from the pixmap as created.
    if (fw::EmbeddedFileData("gldrawtextfont.bin", font, length) && length >= 16 * 96)
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 96; ++j)
                for (int n = 0; n < 8; ++n)
                    pixmap->WritePixel(8 * j + n, i, ((font[i * 96 + j] >> n) & 1) ? 0xFFFFFFFFu : 0u);
    return fw::GLTexFromPixmap(pixmap, 1);
}

}  // namespace

int DrawTextGL(const std::string& text, float x, float y, int align, float w, float h) {
    glPushMatrix();
    // -1000 marks an unset size, so that 8 and 16 are the defaults.
    if (w == -1000) w = 8;
    if (h == -1000) h = 16;
    const double n = static_cast<double>(text.size());
    // Five glyphs 8 wide centred shift left by 20; right-aligned, by 40.
    if (align == 1) glTranslated(-(n * w) / 2, 0, 0);
    else if (align == 2) glTranslated(-(n * w), 0, 0);
    if (FontTexture == 0) FontTexture = MakeFontTexture();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, FontTexture);
    // 8 pixels of the 1024-wide strip: byte 65 maps to u 33/128 through 34/128.
    constexpr float kGlyph = 0.0078125f;  // 1/128 of the strip
    // One batch for the line: the same quads in the same order.
    glBegin(GL_QUADS);
    for (unsigned char c : text) {
        if (c >= 32 && c <= 127) {
            const float u0 = (c - 32) * kGlyph, u1 = u0 + kGlyph;
            glTexCoord2f(u0, 0);
            glVertex2f(x, y);
            glTexCoord2f(u1, 0);
            glVertex2f(x + w, y);
            glTexCoord2f(u1, 1);
            glVertex2f(x + w, y + h);
            glTexCoord2f(u0, 1);
            glVertex2f(x, y + h);
        }
        // The pen advances even for a byte that is not drawn, so column positions stay fixed.
        x += w;
    }
    glEnd();
    glPopMatrix();
    return 0;
}

fw::TChannelPtr PlaySoundFx(int index) {
    // Both the fixed range 0..1 and the list's size are checked, so a short or unfilled list
    // returns null rather than indexing out of range.
    if (index < 0 || index > 1 || index >= static_cast<int>(SoundEffects.size()) || !SoundEffects[index]) return nullptr;
    fw::TChannelPtr channel = SoundEffects[index]->Play();
    if (!channel) return nullptr;
    channel->SetVolume(Soundlevel);
    if (index == 0) channel->SetRate(static_cast<float>(fw::Rnd(0.7, 1.3)));
    return channel;
}
