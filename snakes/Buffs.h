// Buffs: the timed effect a snake holds. Flag 10 immunity, 1 speed-up
// (never made), 0 none.
#pragma once
#include <cstdint>

#include "WorldTypes.h"

class TBuff {
public:
    int32_t endTime = 0;  // FrameTime value
    float wert = 0;       // nothing reads it
    virtual ~TBuff() = default;
    // 1 running, -1 expired.
    virtual int Update() = 0;
    virtual int Flag() = 0;
};

class TBuff_Godmode : public TBuff {
public:
    int Update() override;
    int Flag() override { return 10; }
    static TBuffPtr Create(float wert, int ms);
};

class TBuff_SpeedUp : public TBuff {
public:
    int Update() override;
    int Flag() override { return 1; }
    static TBuffPtr Create(float wert, int ms);
};

class Tbuff_nothing : public TBuff {
public:
    int Update() override { return 1; }
    int Flag() override { return 0; }
    static TBuffPtr Create(float wert, int ms);  // ms is ignored
};
