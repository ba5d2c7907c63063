// Particles: short-lived decorations over the arena, each ending at a
// FrameTime value and fading linearly.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "WorldTypes.h"

class TPartikel {
public:
    int32_t lifeTime = 0;  // FrameTime at which the particle ends
    Color col;
    float posX = 0, posY = 0;
    float ssize = 2.0f;
    int index = 0;         // atlas column
    virtual ~TPartikel() = default;
    // -1 when done (nothing drawn), else 0.
    virtual int Draw() = 0;
};

class TPartikel_Blut : public TPartikel {
public:
    int Draw() override;
    static TPartikelPtr Create(float x, float y, int size, float dir, const Color& colour);
};

class TPartikel_Spawn_location : public TPartikel {
public:
    float angle = 0, flug_angle = 0, speed = 1.0f;
    int Draw() override;
    static TPartikelPtr Create(float x, float y, int size, float dir, const Color& colour);
};

class TPartikel_Spawn : public TPartikel {
public:
    float angle = 0, flug_angle = 0, speed = 1.0f;
    int Draw() override;
    static TPartikelPtr Create(float x, float y, int size, float dir, const Color& colour);
};

class TPartikel_Fleisch_stuecke : public TPartikel {
public:
    float angle = 0, flug_angle = 0, speed = 1.0f;
    int Draw() override;
    static TPartikelPtr Create(float x, float y, int size, float dir, const Color& colour);
};

class TPartikel_Text : public TPartikel {
public:
    std::string str;
    int Draw() override;
    static TPartikelPtr Create(float, float, int, float, const Color&) { return nullptr; }  // makes nothing
    static TPartikelPtr Create2(const std::string& text, float x, float y, int size, float dir, const Color& colour);
};
