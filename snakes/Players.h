// Players: a human at the keyboard or a computer player. A player owns at
// most one living snake, counts its lives, and handles its snake's death and
// respawn.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "WorldTypes.h"

// A human player's key codes, one a control, in the order of the controls
// table (Controls.h).
using ControlKeys = std::array<int, 5>;

class TSpieler : public std::enable_shared_from_this<TSpieler> {
public:
    Color color;                    // three entries Rnd(0.3, 1.0) by default
    int aussehen;                   // Rand(0, 7) by default
    TSnakePtr schlange;             // null while waiting for the respawn
    int index = 0;                  // player number from 1
    float lives = 10.0f;
    int32_t respawnTime = 0;        // FrameTime after which the next snake comes
    float spawn_partikel_speed = 0; // pixels a millisecond
    float spawn_angle = 0;
    float respawnMarkerX = 0, respawnMarkerY = 0;
    float deathMarkerX = 0, deathMarkerY = 0;
    int respawn_partikel_cnter = 0;

    TSpieler();
    virtual ~TSpieler() = default;
    TSpieler(const TSpieler&) = delete;
    TSpieler& operator=(const TSpieler&) = delete;

    int KillSnake();
    int RespawnSnake();
    // Human player i (from 0), with the keys its caller read for it from
    // i's section (ReadPlayerKeys).
    static TMenschlicherSpielerPtr AddHuman(int i, const Color& colour, const ControlKeys& keys);
    static TAISpielerPtr AddAI(int i, const Color& colour);
    // Probe circle against all snakes and corpses: 0 free, 1 own body, 2
    // another snake, a corpse or a piece; hitX/hitY get the centre hit.
    int SimpelCollision(float x, float y, float r, float& hitX, float& hitY) const;
    // Probe against the walls: -1 with the wall's top-left corner, or 0.
    int SimpelCollision_Wallcheck(float x, float y, float r, float& hitX, float& hitY) const;
    // 0 keep, -1 remove from PlayerList.
    virtual int Update() = 0;
    virtual int Draw() = 0;

protected:
    // The start of both kinds' Update: the result when the update ends here
    // (-1 the player is out, 0 it waited for its respawn), nothing when the
    // snake lives on. Above the victory count the player's end screen (the
    // menu's win or lose screen) shows first; then an expired buff gives way
    // to Tbuff_nothing.
    std::optional<int> StartUpdate(int (TMenue::*endScreen)(int));
};

class TMenschlicherSpieler : public TSpieler {
public:
    int KLeft = 0, KRight = 0, KChoke = 0, KTailHit = 0, KBiteAttack = 0;
    int Update() override;
    int Draw() override;
};
