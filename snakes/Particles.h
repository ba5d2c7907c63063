// Particles: short-lived decorations over the arena, each ending at a
// FrameTime value and fading linearly.
//
// The makers append their particles to ParticleList. The game frame draws
// every listed particle once per frame (with the particle atlas bound) and
// removes it when Draw returns -1.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "WorldTypes.h"

// A colour channel for drawing; a colour too short to hold it reads 0.
inline float ColorChannel(const Color& colour, std::size_t i) { return i < colour.size() ? colour[i] : 0.0f; }

class TPartikel {
public:
    int32_t lifeTime = 0;  // FrameTime at which the particle ends
    Color col;             // red, green, blue; the alpha comes from the time left
    float posX = 0, posY = 0;
    float ssize = 2.0f;    // half the side of the drawn square; for text the glyph width
    int index = 0;         // atlas column

    virtual ~TPartikel() = default;
    // -1 when done (nothing drawn); otherwise moves, draws and returns 0.
    int Draw();
    // Draw's work without the drawing: false when the particle is done;
    // otherwise it moves one frame and alpha gets the share of its life
    // left, 1 at creation and 0 at its end.
    bool Advance(float& alpha);
    // The life in milliseconds.
    virtual int Life() const = 0;

protected:
    // One frame's motion; most kinds stand still.
    virtual void Move() {}
    virtual void Paint(float alpha) const = 0;
    // The atlas cell in column `index`, rows vt..vb, as a square of half-side
    // ssize around the position, turned by spin degrees when rotated.
    void PaintCell(float alpha, float vt, float vb, bool rotated, float spin) const;
    // Ends the particle Life() ms from now at (x, y) in colour (the empty
    // colour gives white) and appends it to ParticleList.
    static void List(const TPartikelPtr& particle, float x, float y, const Color& colour);
};

// A blood splat from the top row; nothing in the game makes one.
class TPartikel_Blut : public TPartikel {
public:
    int Life() const override { return 10000; }
    static TPartikelPtr Create(float x, float y, int size, float dir, const Color& colour);

protected:
    void Paint(float alpha) const override;
};

// The flying kinds: a spinning picture from the bottom row.
class TPartikel_Flug : public TPartikel {
public:
    float angle = 0;       // spin, degrees; also drives the circling of rings and trails
    float flug_angle = 0;  // flight direction, degrees
    float speed = 1.0f;    // pixels a frame

protected:
    void Paint(float alpha) const override;
    // Drifts half the speed along the flight direction while circling.
    void Circle();
};

// The respawn trail: one particle circling away from the trail point.
class TPartikel_Spawn_location : public TPartikel_Flug {
public:
    int Life() const override { return 150; }
    static TPartikelPtr Create(float x, float y, int size, float dir, const Color& colour);

protected:
    void Move() override { Circle(); }
};

// The spawn ring: 15 particles spiralling outwards.
class TPartikel_Spawn : public TPartikel_Flug {
public:
    int Life() const override { return 250; }
    static TPartikelPtr Create(float x, float y, int size, float dir, const Color& colour);

protected:
    void Move() override { Circle(); }
};

// A burst of five meat chunks thrown around a direction.
class TPartikel_Fleisch_stuecke : public TPartikel_Flug {
public:
    int Life() const override { return 500; }
    static TPartikelPtr Create(float x, float y, int size, float dir, const Color& colour);

protected:
    void Move() override;
};

// A standing text, such as "R.I.P", in the bitmap font.
class TPartikel_Text : public TPartikel {
public:
    std::string str;
    int Life() const override { return 500; }
    static TPartikelPtr Create(float, float, int, float, const Color&) { return nullptr; }  // makes nothing
    static TPartikelPtr Create2(const std::string& text, float x, float y, int size, float dir, const Color& colour);

protected:
    void Paint(float alpha) const override;
};
