// Snakes: a head followed by a chain of body parts. TSnakeLiving is a
// player's snake (and the title menu's), TSnakeRotten a corpse or a headless
// piece lying in CorpseList.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "WorldTypes.h"

class TSnakePart {
public:
    float posX = 0, posY = 0;   // centre
    int aussehen = 0;           // look: row of the snake atlas
    float angle = 0;            // direction toward the predecessor, degrees
    float sSize = 1.0f;         // radius: drawn half-side and collision radius
    float sSizeBoni = 0;        // extra drawn radius: the choke bulge
    Color color{1, 1, 1, 1};    // kept with the part; drawing uses the snake's

    // The colour is taken as given.
    static TSnakePartPtr Create(float x, float y, float size, int look, const Color& colour);
    // Position, size and look of part, with a four-entry copy of colour.
    static TSnakePartPtr Create2(const TSnakePart& part, const Color& colour);
};

// The player a snake belongs to. Non-owning (the player holds its living
// snake, and a computer player may aim at its own corpse); the player's
// number is kept with it, so a corpse whose player has left the game still
// counts as that player's, as it did while the player was listed.
struct SnakeOwner {
    std::weak_ptr<TSpieler> player;
    int index = 0;
    bool set = false;

    SnakeOwner() = default;
    SnakeOwner(const TSpielerPtr& p);  // Null gives an unset owner
    explicit operator bool() const { return set; }
    // The player while it exists; null after it is gone.
    TSpielerPtr lock() const { return player.lock(); }
};

// Held by shared pointers; a snake keeps itself alive while a rule that it
// runs can drop its player's reference to it (a death in CheckCollision).
class TSnake : public std::enable_shared_from_this<TSnake> {
public:
    float posX = 0, posY = 0;   // head centre; radius 8
    float angle = 0;            // heading, degrees, never wrapped
    int laenge = 4;             // parts at creation
    int time = 600;             // a corpse's remaining drawn frames
    Color color;                // three entries Rnd(0.3, 1.0) by default
    int aussehen;               // Rand(0, 3) by default
    PartListPtr parts;          // neck first
    int32_t lastPartUpdate;     // clock at construction; nothing reads it
    int CurrentAction = 0;      // nothing reads it
    int32_t CurrentACtionTime;  // clock at construction; nothing reads it
    int isKilled = 0;
    int isRottenPart = 0;       // headless corpse
    int lastSlashDir = 0;
    TSnakeActionPtr ACTION;     // an unbound idle action with end time 0 by default
    SnakeOwner owner;
    TBuffPtr buff;              // 10 s of immunity by default

    // The defaults above, with the random draws in field order.
    TSnake();
    virtual ~TSnake();
    TSnake(const TSnake&) = delete;
    TSnake& operator=(const TSnake&) = delete;

    virtual int Draw() = 0;
    int ResizeParts(int mode);
    int TeileAnpassen();
    int AddPart(const TSnakePartPtr& part, const Color& colour);
    // Collision, eating and biting (Collision.cpp) for a snake whose action
    // reports flag (ActionFlag, or kTightNeckTest); -1 when this snake died.
    int CheckCollision(int flag);
    int MOVE_Left();
    int MOVE_Right();
    int Attack();
    int NewActionPossible();
    int Choke();
    int SchwanzHieb();
    int Move();

protected:
    // Head and parts as one triangle strip each, in the current colour.
    void DrawBody(float headX, float headY, float headAngle, int look) const;
};

// A CheckCollision flag that no action reports and nothing in the game
// passes: the own body is tested as while idle, but the neck touches only
// within sSize - 2 rather than sSize + 6. It stays because the collision
// rules answer it, and a test holds them to that, like the other parts of
// the game that are kept though unused.
constexpr int kTightNeckTest = -100;

class TSnakeLiving : public TSnake {
public:
    int Draw() override;
    static TSnakePtr Create(int laenge, float x, float y, const TSpielerPtr& owner, float angle, int look,
                            const Color& colour);
};

class TSnakeRotten : public TSnake {
public:
    int Draw() override;
    // The corpse copy of a dead snake; shares its parts list.
    static TSnakePtr Create(const TSnake& snake);
    static TSnakePtr Create2(int laenge, float x, float y, const TSpielerPtr& owner, float angle, int look,
                             const Color& colour);
};

// The text of the fatal error for a snake made without an owner.
extern const std::string kSnakeWithoutOwner;
