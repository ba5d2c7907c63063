/*
 * Particles are created, faded and drawn here. Each maker fills in its kind's size, atlas column
 * and motion. List then sets the end time, position and colour and appends the particle to
 * ParticleList. Each frame, Draw calls Advance, which drops the particle once FrameTime reaches
 * lifeTime and otherwise derives alpha from the time left and moves it; the kind's Paint then
 * draws it. Blood draws from the atlas's top half unrotated, the flying kinds draw from the bottom
 * half turned by their spin, and text draws through the font and then binds the particle atlas
 * again.
 */
#include <GL/glew.h>

#include "Particles.h"

#include "Game.h"
#include "Quad.h"
#include "Startup.h"
#include "TextAndSound.h"
#include "framework/Clock.h"
#include "framework/Numbers.h"
#include "framework/Random.h"

namespace {

// The direction of a meat chunk: any whole degree when none is given,
// otherwise a whole degree within 45 of it, both bounds truncated.
float ChunkDirection(float dir) {
    // -1000 is the marker for no given direction.
    if (dir == -1000) return static_cast<float>(fw::Rand(0, 360));
    // A direction of 10 gives Rand(-35, 55); negative degrees work because only their cosine and
    // sine are used.
    return static_cast<float>(fw::Rand(fw::FloatToInt(dir - 45), fw::FloatToInt(dir + 45)));
}

}  // namespace

int TPartikel::Draw() {
    float alpha = 0;
    if (!Advance(alpha)) return -1;
    Paint(alpha);
    return 0;
}

bool TPartikel::Advance(float& alpha) {
    // The end is checked before moving, so a finished particle neither moves nor draws in its last
    // frame.
    if (fw::ClockPassed(lifeTime, FrameTime)) return false;
    // Subtracting as unsigned and casting back keeps the remainder right even when the 32-bit
    // clock wraps between creation and now.
    const int32_t rem = static_cast<int32_t>(static_cast<uint32_t>(lifeTime) - static_cast<uint32_t>(FrameTime));
    // With lifeTime 1000, FrameTime 750 and Life 500, rem is 250 and alpha is 0.5.
    alpha = static_cast<float>(rem) / static_cast<float>(Life());
    Move();
    return true;
}

void TPartikel::PaintCell(float alpha, float vt, float vb, bool rotated, float spin) const {
    const double s = ssize;
    // Eight columns of width 0.125 span the atlas, so index must lie in 0..7.
    const float u0 = 0.125f * static_cast<float>(index), u1 = u0 + 0.125f;
    glColor4f(ColorChannel(col, 0), ColorChannel(col, 1), ColorChannel(col, 2), alpha);
    // The quad runs from -s to +s around the position, so the drawn square's side is 2 * ssize.
    DrawQuadAt(posX, posY, rotated ? spin : 0, -s, -s, s, s, {u0, vt, u1, vb});
}

void TPartikel::List(const TPartikelPtr& particle, float x, float y, const Color& colour) {
    // Life is virtual and read here on the finished object, so each kind ends after its own span.
    particle->lifeTime = FrameTimeAfter(particle->Life());
    particle->posX = x;
    particle->posY = y;
    particle->col = colour.empty() ? Color{1, 1, 1} : colour;
    ParticleList->AddLast(particle);
}

// --- blood ------------------------------------------------------------------

TPartikelPtr TPartikel_Blut::Create(float x, float y, int size, float, const Color& colour) {
    auto p = std::make_shared<TPartikel_Blut>();
    p->ssize = static_cast<float>(size);
    // One of the eight atlas columns, chosen at random.
    p->index = fw::Rand(0, 7);
    List(p, x, y, colour);
    return p;
}

void TPartikel_Blut::Paint(float alpha) const { PaintCell(alpha, 0.0f, 0.5f, false, 0); }

// --- flying kinds -------------------------------------------------------------

void TPartikel_Flug::Paint(float alpha) const { PaintCell(alpha, 0.5f, 1.0f, true, angle); }

void TPartikel_Flug::Circle() {
    // Each frame adds speed / 2 along the flight direction plus speed along angle. Angle grows 8
    // degrees a frame, so the second term closes a circle every 45 frames. With speed 2, that is a
    // drift of 1 pixel a frame around a circle of radius about 14 pixels.
    posX = static_cast<float>(posX + fw::CosDegrees(flug_angle) * speed / 2 + fw::CosDegrees(angle) * speed);
    posY = static_cast<float>(posY + fw::SinDegrees(flug_angle) * speed / 2 + fw::SinDegrees(angle) * speed);
    angle += 8;
}

TPartikelPtr TPartikel_Spawn_location::Create(float x, float y, int size, float, const Color& colour) {
    auto p = std::make_shared<TPartikel_Spawn_location>();
    // Size 4, as RespawnSnake passes, gives ssize 8 and a 16-pixel square.
    p->ssize = static_cast<float>(2 * size);
    p->index = 1;
    // Spin and flight start equal, so the first circling step points along the flight direction.
    p->angle = p->flug_angle = static_cast<float>(fw::Rnd(0, 359));
    p->speed = 2;
    List(p, x, y, colour);
    // The particle is held by ParticleList; the caller gets null.
    return nullptr;
}

TPartikelPtr TPartikel_Spawn::Create(float x, float y, int size, float, const Color& colour) {
    // 15 directions 24 degrees apart, starting at 0 or 24: the same circle.
    const float start = static_cast<float>(24 * fw::Rand(0, 1));
    for (int i = 0; i < 15; ++i) {
        auto p = std::make_shared<TPartikel_Spawn>();
        p->ssize = static_cast<float>(2 * size);
        p->index = 1;
        // The angles run from start to start + 336 in steps of 24.
        p->angle = p->flug_angle = start + static_cast<float>(24 * i);
        p->speed = 2;
        List(p, x, y, colour);
    }
    return nullptr;
}

TPartikelPtr TPartikel_Fleisch_stuecke::Create(float x, float y, int size, float dir, const Color& colour) {
    for (int i = 0; i < 5; ++i) {
        auto p = std::make_shared<TPartikel_Fleisch_stuecke>();
        p->ssize = static_cast<float>(2 * size);
        p->index = 0;
        p->angle = p->flug_angle = ChunkDirection(dir);
        // Each chunk gets its own speed of 0.5 to 4.5 pixels a frame, so the burst spreads out.
        p->speed = static_cast<float>(fw::Rnd(0.5, 4.5));
        List(p, x, y, colour);
    }
    return nullptr;
}

void TPartikel_Fleisch_stuecke::Move() {
    posX = static_cast<float>(posX + fw::CosDegrees(flug_angle) * speed);
    posY = static_cast<float>(posY + fw::SinDegrees(flug_angle) * speed);
    angle += 8;  // spins the picture only
}

// --- text ---------------------------------------------------------------------

TPartikelPtr TPartikel_Text::Create2(const std::string& text, float x, float y, int size, float, const Color& colour) {
    auto p = std::make_shared<TPartikel_Text>();
    p->str = text;
    p->ssize = static_cast<float>(size);
    // Without a colour the text is a red of random brightness.
    List(p, x, y, colour.empty() ? Color{static_cast<float>(fw::Rnd(0.5, 1.0)), 0, 0, 1} : colour);
    return nullptr;
}

void TPartikel_Text::Paint(float alpha) const {
    glColor4f(ColorChannel(col, 0), ColorChannel(col, 1), ColorChannel(col, 2), alpha);
    // The glyph height is 1.5 times the width held in ssize.
    DrawTextGL(str, posX, posY, 1, ssize, 1.5f * ssize);
    // The font texture is bound now; the particles after this one draw from the atlas.
    glBindTexture(GL_TEXTURE_2D, TexPartikel);
}
