// Snake actions: every snake has exactly one, which moves it each frame and
// reports its kind as a flag (ActionFlag). Timed actions end themselves with
// an idle action whose end time is the cooldown.
#pragma once
#include <cstdint>

#include "WorldTypes.h"

// What an action's Flag() reports; the collision rules, the computer players
// and the start rule of new actions read it.
enum ActionFlag : int {
    kFlagSpawnOrMenu = -1,
    kFlagIdle = 0,
    kFlagBite = 1,
    kFlagChoke = 2,
    kFlagTailSlash = 3,
};

class TSnakeAction {
public:
    TSnake* snake = nullptr;  // the snake that holds this action (non-owning)
    int32_t endTime = 0;      // FrameTime at which the action is over
    int duration = 0;         // planned length in ms; only the tail slash reads it

    virtual ~TSnakeAction() = default;
    virtual int Update() = 0;
    virtual int Move() = 0;
    virtual int Flag() = 0;
    virtual int Init() = 0;
    // An idle action ending at FrameTime + ms, bound to snake.
    static TSnakeActionPtr CreateIdle(TSnake& snake, int ms);
    // The action's snake = snake, the snake's ACTION = action.
    static void Bind(TSnake& snake, const TSnakeActionPtr& action);
};

class TSnakeIdle : public TSnakeAction {
public:
    int Update() override { return 0; }
    int Move() override;
    int Flag() override { return kFlagIdle; }
    int Init() override { return 0; }
    static TSnakeActionPtr Create(TSnake&) { return nullptr; }  // does nothing
};

class TSnakeSpawn : public TSnakeAction {
public:
    float initAngle = 0;
    int cnter = 0;
    int Update() override;
    int Move() override;
    int Flag() override { return kFlagSpawnOrMenu; }
    int Init() override { return 0; }
    static TSnakeActionPtr Create(TSnake& snake);
};

class TSnakeBiteAttack : public TSnakeAction {
public:
    int Update() override { return 0; }
    int Move() override;
    int Flag() override { return kFlagBite; }
    int Init() override { return 0; }
    static TSnakeActionPtr Create(TSnake&) { return nullptr; }  // the snake's Attack makes bites
};

class TSnakeChoking : public TSnakeAction {
public:
    int chokePos = 0;
    TSnakePartPtr tmpPart;
    int32_t nextChokeMove = 0;
    int Update() override { return 0; }
    int Move() override;
    int Flag() override { return kFlagChoke; }
    int Init() override { return 0; }
    static TSnakeActionPtr Create(TSnake& snake);
};

class TSnakeTailSlash : public TSnakeAction {
public:
    int SlashDir;        // Rand(0, 1) by default; Init sets +1 or -1
    float initAngle = 0; // nothing uses it
    int slashStart = 0;
    TSnakeTailSlash();
    int Update() override { return 0; }
    int Move() override;
    int Flag() override { return kFlagTailSlash; }
    int Init() override;
    static TSnakeActionPtr Create(TSnake& snake);
    // The swing: the slash's own follow rule.
    int TeileAnpassen();
};

class TSnakeMenue : public TSnakeAction {
public:
    int Update() override { return 0; }
    int Move() override;
    int Flag() override { return kFlagSpawnOrMenu; }
    int Init() override { return 0; }
    static TSnakeActionPtr Create(TSnake& snake);
};
