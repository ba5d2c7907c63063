// Textures from pixmaps: power-of-two scaling that keeps the layout,
// mipmap levels, and the texture as OpenGL holds it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "framework/GLTexture.h"
#include "framework/Graphics.h"
#include "framework/sdl/GLTextureScale.h"
#include "tests/draw2d/Draw2DTestSupport.h"

using namespace fw;

namespace {

// The 80x80 atlas of 5x5 cells of 16 pixels; cell k has the colour Colour(k).
uint32_t Colour(int cell) { return 0xFF000000u | (cell * 10) << 16 | (250 - cell * 10) << 8 | (cell * 3); }

// Each pixel gets the colour of its 16-pixel cell, numbered row times 5 plus column: pixel (37,
// 20) lies in row 1, column 2, so cell 7.
TPixmapPtr CellAtlas() {
    auto atlas = TPixmap::Create(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) atlas->WritePixel(x, y, Colour(y / 16 * 5 + x / 16));
    return atlas;
}

TEST(GLTextureScaleTest, NextPowerOfTwo) {
    // Each pair is {input, result}: 0 gives 1, and an exact power of two such as 128 stays as it
    // is.
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {80, 128}, {128, 128}, {129, 256}, {1000, 1024}};
    for (const auto& c : cases) EXPECT_EQ(gltexture::NextPowerOfTwo(c[0]), c[1]) << c[0];
}

// Scaling 80 up to 128 keeps every cell k at k*0.2..(k+1)*0.2: a pixel whose
// two source taps lie in one cell has exactly that cell's colour.
TEST(GLTextureScaleTest, UpscaledAtlasKeepsItsCells) {
    const auto atlas = CellAtlas();
    const auto scaled = gltexture::ScaleBilinear(atlas->pixels, 80, 80, 128, 128);
    ASSERT_EQ(scaled.size(), 128u * 128 * 4);
    int checked = 0;
    for (int i = 0; i < 128; ++i) {
        // The source coordinate of destination pixel i's centre: i = 0 gives 0.5 * 0.625 - 0.5 =
        // -0.1875, clamped to tap 0.
        const float s = (i + 0.5f) * 80 / 128 - 0.5f;
        // The two taps of the bilinear blend; b is clamped to 79 at the right edge.
        const int a = std::max(0, static_cast<int>(s)), b = std::min(a + 1, 79);
        if (a / 16 != b / 16) continue;  // straddles a cell edge
        for (int j = 0; j < 128; ++j) {
            const float t = (j + 0.5f) * 80 / 128 - 0.5f;
            const int c = std::max(0, static_cast<int>(t)), d = std::min(c + 1, 79);
            if (c / 16 != d / 16) continue;
            // Row j, column i, four bytes a pixel, read as R, G, B.
            const uint8_t* p = &scaled[(static_cast<size_t>(j) * 128 + i) * 4];
            const uint32_t argb = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
            // The cell from the row tap c and the column tap a, numbered as in CellAtlas.
            ASSERT_EQ(argb, Colour(c / 16 * 5 + a / 16)) << i << "," << j;
            ++checked;
        }
    }
    // More than half the pixels must have been checked, so skipping cell edges cannot leave an
    // almost empty test.
    EXPECT_GT(checked, 128 * 128 / 2);
}

TEST(GLTextureScaleTest, HalvingAveragesBlocks) {
    const std::vector<uint8_t> square = {0, 0, 0, 0, 255, 255, 255, 255, 100, 0, 0, 255, 0, 100, 0, 255};
    // Each channel is averaged over the 2x2 block and rounded: red (0+255+100+0)/4 = 88.75 gives
    // 89, alpha (0+255+255+255)/4 = 191.25 gives 191.
    EXPECT_EQ(gltexture::HalveBox(square, 2, 2), (std::vector<uint8_t>{89, 89, 64, 191}));
    const std::vector<uint8_t> row = {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 41, 0, 0, 0};
    // A single row halves only its width; (30+41)/2 = 35.5 rounds up to 36.
    EXPECT_EQ(gltexture::HalveBox(row, 4, 1), (std::vector<uint8_t>{15, 0, 0, 0, 36, 0, 0, 0}));
    const std::vector<uint8_t> one = {1, 2, 3, 4};
    EXPECT_EQ(gltexture::HalveBox(one, 1, 1), one);
}

class GLTextureScreenTest : public ::testing::Test {
protected:
    void SetUp() override { GLGraphics(64, 64, 0, 60, GRAPHICS_BACKBUFFER | GRAPHICS_DEPTHBUFFER); }
    void TearDown() override { EndGraphics(); }

    // Reads a parameter of a mipmap level of the texture bound to GL_TEXTURE_2D; -1 stays when
    // nothing is written.
    static GLint Level(int level, GLenum what) {
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &value);
        return value;
    }
};

TEST_F(GLTextureScreenTest, MipmappedTextureOfTheAtlas) {
    EXPECT_EQ(GLTexFromPixmap(nullptr, 1), 0u);
    const GLuint texture = GLTexFromPixmap(CellAtlas(), 1);
    ASSERT_NE(texture, 0u);
    GLint bound = 0, minFilter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture) << "the new texture stays bound";
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR) << "sampled from the full-size level";
    // 80 is scaled up to 128, which is 2 to the 7th, so the chain runs from level 0 down to a 1x1
    // level 7.
    EXPECT_EQ(Level(0, GL_TEXTURE_WIDTH), 128);
    EXPECT_EQ(Level(0, GL_TEXTURE_HEIGHT), 128);
    EXPECT_EQ(Level(7, GL_TEXTURE_WIDTH), 1);
    EXPECT_EQ(Level(7, GL_TEXTURE_HEIGHT), 1);

    std::vector<uint8_t> pixels(128 * 128 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int cell = 0; cell < 25; ++cell) {
        // The middle of cell k lies at (k + 0.5) * 0.2 of the texture.
        const int x = static_cast<int>((cell % 5 + 0.5f) * 0.2f * 128), y = static_cast<int>((cell / 5 + 0.5f) * 0.2f * 128);
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * 128 + x) * 4];
        EXPECT_EQ(0xFF000000u | p[0] << 16 | p[1] << 8 | p[2], Colour(cell)) << "cell " << cell;
    }
    glDeleteTextures(1, &texture);
}

TEST_F(GLTextureScreenTest, PlainTextureKeepsPowerOfTwoSize) {
    // 64x16 is already a power of two each way, so no scaling takes place; a second argument of 0
    // asks for no mipmaps.
    const GLuint texture = GLTexFromPixmap(Filled(64, 16, 0xFF102030u), 0);
    ASSERT_NE(texture, 0u);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(Level(0, GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(Level(0, GL_TEXTURE_HEIGHT), 16);
    EXPECT_EQ(Level(1, GL_TEXTURE_WIDTH), 0) << "no mipmaps";
    glDeleteTextures(1, &texture);
}

}  // namespace
