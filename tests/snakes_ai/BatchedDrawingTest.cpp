// Snakes, corpses and particles place the corners of their quads on the
// processor instead of through the matrix, so that the renderer takes many
// quads in one batch. The picture must be the one of the plain drawing, quad
// by quad through the matrix (push, translate, rotate, triangle strip, pop):
// busy frames (under Xvfb), drawn both ways, are compared pixel by pixel.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Buffs.h"
#include "Game.h"
#include "HeadlessGame.h"
#include "Particles.h"
#include "Players.h"
#include "Snake.h"
#include "framework/Graphics.h"
#include "framework/Random.h"
#include "tests/snakes/GameScreen.h"

namespace {

// A snake's atlas cell drawn the plain way, through the matrix.
void PlainQuad(double x, double y, double angle, float h, double u0, double u1, double u2, double u3, double vt,
               double vb) {
    glPushMatrix();
    glTranslated(x, y, 0);
    glRotated(angle, 0, 0, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2d(u0, vt);
    glVertex2d(-h, -h);
    glTexCoord2d(u1, vt);
    glVertex2d(h, -h);
    glTexCoord2d(u2, vb);
    glVertex2d(-h, h);
    glTexCoord2d(u3, vb);
    glVertex2d(h, h);
    glEnd();
    glPopMatrix();
}

void PlainBody(const TSnake& s) {
    const double vt = 0.125 * s.aussehen, vb = vt + 0.125;
    PlainQuad(s.posX, s.posY, s.angle, 8, 0.125, 0.25, 0.125, 0.25, vt, vb);
    const std::size_t n = s.parts->Count();
    std::size_t i = 0;
    for (const TSnakePartPtr& p : *s.parts) {
        ++i;
        const float h = p->sSize + p->sSizeBoni;
        const double pvt = 0.125 * p->aussehen, pvb = pvt + 0.125;
        if (i == n)
            PlainQuad(p->posX, p->posY, p->angle - 180, h, 0.375, 0.25, 0.375, 0.25, pvt, pvb);
        else
            PlainQuad(p->posX, p->posY, p->angle - 180, h, 0, 0.125, 0, 0.125, pvt, pvb);
    }
}

std::vector<unsigned char> ReadFrame() {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(ScreenWidth) * ScreenHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, ScreenWidth, ScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Pixels that differ between two frames, next to the pixels drawn at all.
// They differ only where float rounding of a corner moves an edge across a
// pixel centre (that pixel takes or loses the quad) or a texel boundary (a
// level or two): a few pixels in a thousand.
void ExpectSamePicture(const std::vector<unsigned char>& plain, const std::vector<unsigned char>& batched,
                       std::size_t minDrawn) {
    std::size_t differing = 0, drawn = 0;
    int largest = 0;
    for (std::size_t i = 0; i < plain.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(plain[i + k] - batched[i + k]));
        if (d > 0) ++differing;
        largest = std::max(largest, d);
        if (plain[i] + plain[i + 1] + plain[i + 2] > 0) ++drawn;
    }
    EXPECT_GT(drawn, minDrawn);
    EXPECT_LE(differing, drawn / 200) << "largest difference " << largest;
}

class BatchedDrawing : public ::testing::Test {
protected:
    void SetUp() override { OpenGameScreen(); }
    void TearDown() override {
        fw::EndGraphics();
        CreateWorldLists();
    }
};

TEST_F(BatchedDrawing, ABusyGameShowsTheSameSnakesAndCorpses) {
    headless::GameSetup setup;
    setup.seed = 3;
    headless::StartGame(setup);
    for (int f = 0; f < 300; ++f) headless::Frame();

    // Every living snake and corpse body as a living snake that does not
    // flicker, so that both drawings see the same colour and state.
    std::vector<TSnakePtr> bodies;
    auto add = [&](const TSnake& s) {
        auto b = std::make_shared<TSnakeLiving>();
        b->posX = s.posX;
        b->posY = s.posY;
        b->angle = s.angle;
        b->aussehen = s.aussehen;
        b->parts = s.parts;
        b->color = {s.color[0], s.color[1], s.color[2], 0.8f};
        b->buff = Tbuff_nothing::Create(0, 0);
        bodies.push_back(b);
    };
    std::size_t parts = 0;
    for (const TSpielerPtr& p : *PlayerList)
        if (p->schlange) add(*p->schlange);
    for (const TSnakePtr& c : *CorpseList) add(*c);
    for (const TSnakePtr& b : bodies) parts += b->parts->Count();
    ASSERT_GT(parts, 800u) << "a busy frame";

    glBindTexture(GL_TEXTURE_2D, TexSchlange);
    ClearScreen();
    for (const TSnakePtr& b : bodies) b->Draw();
    const std::vector<unsigned char> batched = ReadFrame();
    ClearScreen();
    for (const TSnakePtr& b : bodies) {
        glColor4f(b->color[0], b->color[1], b->color[2], b->color[3]);
        PlainBody(*b);
    }
    ExpectSamePicture(ReadFrame(), batched, 50000);
}

// A particle that paints its atlas cell as the particle kinds do.
struct Cell : TPartikel {
    bool rotated = false;
    float spin = 0;
    int Life() const override { return 1000; }
    void Paint(float alpha) const override { PaintCell(alpha, 0.5f, 1.0f, rotated, spin); }
    void PaintNow() const { Paint(0.7f); }
};

TEST_F(BatchedDrawing, ParticlesShowTheSameCells) {
    fw::SeedRnd(5);
    std::vector<Cell> cells(600);
    for (Cell& c : cells) {
        c.posX = static_cast<float>(fw::Rnd(0, 768));
        c.posY = static_cast<float>(fw::Rnd(0, 768));
        c.ssize = static_cast<float>(fw::Rnd(2, 12));
        c.index = fw::Rand(0, 7);
        c.col = {static_cast<float>(fw::Rnd(0, 1)), static_cast<float>(fw::Rnd(0, 1)), 1};
        c.rotated = fw::Rand(0, 1) == 1;
        c.spin = static_cast<float>(fw::Rnd(-1000, 1000));
    }
    glBindTexture(GL_TEXTURE_2D, TexPartikel);
    ClearScreen();
    for (const Cell& c : cells) c.PaintNow();
    const std::vector<unsigned char> batched = ReadFrame();
    ClearScreen();
    for (const Cell& c : cells) {
        glColor4f(c.col[0], c.col[1], c.col[2], 0.7f);
        const float u0 = 0.125f * static_cast<float>(c.index);
        PlainQuad(c.posX, c.posY, c.rotated ? c.spin : 0, c.ssize, u0, u0 + 0.125f, u0, u0 + 0.125f, 0.5, 1);
    }
    ExpectSamePicture(ReadFrame(), batched, 10000);
}

}  // namespace
