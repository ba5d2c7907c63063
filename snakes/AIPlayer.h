// Computer players: a target, three probes ahead and a fixed set of rules.
#pragma once
#include <cstdint>
#include <vector>

#include "Players.h"

class ProbeScene;

class TAISpieler : public TSpieler {
public:
    int32_t updateTimer;       // clock at construction; nothing reads it
    TSnakePtr target;          // snake or corpse aimed at; kept while listed or not
    std::vector<float> desPoint;  // nothing reads it
    int try_action = 0;        // nothing reads it
    TSnakePtr victim;          // nothing reads it

    TAISpieler();
    int Update() override;
    int Draw() override;
    // Probes along the heading: empty, or [distance, hit x, hit y, code].
    std::vector<float> CheckNextFrames(int dist, float r, int step);
    std::vector<float> CheckWallCollision() { return {}; }

private:
    // What this frame's probes can reach, while Update runs them.
    ProbeScene* probeScene_ = nullptr;
    // SimpelCollision, answered by the scene where it covers the probe.
    int Probe(float x, float y, float r, float& hitX, float& hitY) const;
};

// The best target for the player owning snake; maxDist -1 the nearest.
TSnakePtr FindTarget(const TSnake& snake, float maxDist);
// cap -1: the distance; otherwise the distance when at most cap, else 100000.
float DistanceCapped(float x1, float y1, float x2, float y2, float cap);

class TAIDummyPoint {
public:
    float posx = 0, posy = 0;
    static std::shared_ptr<TAIDummyPoint> Create(float x, float y);
};
