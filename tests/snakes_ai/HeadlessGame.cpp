/*
 * Runs a seeded game with silent sound effects. StartGame resets the world and the frame counter.
 * Each Frame then moves the clock on by a sixtieth of a second and steps particles, players,
 * corpses and projectiles, in that order, on the shared global lists. Sizes counts what those
 * lists hold, Digest hashes their state so that two runs can be compared frame by frame, and
 * ResidentKiB reads the process's resident memory.
 */
#include "HeadlessGame.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "Actions.h"
#include "Buffs.h"
#include "Game.h"
#include "Particles.h"
#include "Players.h"
#include "Projectiles.h"
#include "Snake.h"
#include "Startup.h"
#include "framework/Audio.h"
#include "tests/snakes/FreshWorld.h"
#include "tests/snakes/SilentSound.h"

namespace headless {

namespace {

// An effect for a game of any length: it keeps none of its channels.
fw::TSoundPtr Silent() {
    auto sound = std::make_shared<snakes_test::SilentSound>();
    sound->keepChannels = false;
    return sound;
}

// Frames since the last StartGame; FrameTime is derived from it.
int64_t frameCount = 0;
constexpr int32_t kStartTime = 100000;

}  // namespace

void StartGame(const GameSetup& setup) {
    SoundEffects = {Silent(), Silent()};
    snakes_test::ResetWorld({.frameTime = kStartTime,
                             .seed = setup.seed,
                             .startLives = setup.lives,
                             .victoryLives = std::numeric_limits<int>::max()});
    // Without this reset a second game with the same seed would start at a later time and its
    // digests would differ from the first run.
    frameCount = 0;
    CurrentGame = TGame::Create(setup.humans, setup.computers);
}

void NextFrameTime() {
    ++frameCount;
    // The time is computed from the count rather than by adding 16 each frame, so rounding does
    // not build up: frame 1 gives 100000 + 1000/60 = 100016, and frame 60 gives exactly 101000.
    FrameTime = static_cast<int32_t>(kStartTime + frameCount * 1000 / 60);
}

void Particles() {
    ParticleList->Walk([](const TPartikelPtr& particle) {
        float alpha = 0;
        // Alpha is only an out-value here. A particle whose Advance returns false has ended and
        // leaves the list.
        if (!particle->Advance(alpha)) ParticleList->Remove(particle);
    });
}

void Players() {
    PlayerList->Walk([](const TSpielerPtr& player) {
        // An Update result of -1 takes the player out of the game.
        if (player->Update() == -1) PlayerList->Remove(player);
    });
}

void Corpses() {
    CorpseList->Walk([](const TSnakePtr& corpse) {
        // Corpses age through Draw, and one whose Draw returns 0 is removed.
        if (corpse->Draw() == 0) CorpseList->Remove(corpse);
    });
}

void Projectiles() {
    ProjectileList->Walk([](const TGeschossPtr& projectile) {
        projectile->Update();
        projectile->Draw();
    });
}

void Frame() {
    NextFrameTime();
    Particles();
    Players();
    Corpses();
    Projectiles();
}

WorldSizes Sizes() {
    WorldSizes s;
    s.players = PlayerList->Count();
    PlayerList->Walk([&](const TSpielerPtr& p) {
        if (!p->schlange) return;
        ++s.livingSnakes;
        s.snakeParts += p->schlange->parts->Count();
    });
    s.corpses = CorpseList->Count();
    CorpseList->Walk([&](const TSnakePtr& c) { s.corpseParts += c->parts->Count(); });
    s.particles = ParticleList->Count();
    s.projectiles = ProjectileList->Count();
    return s;
}

namespace {

// FNV-1a over the bytes of the values fed in.
struct Hash {
    // The FNV-1a 64-bit offset basis; each byte is xored in, then multiplied by the FNV prime.
    uint64_t h = 1469598103934665603ull;
    template <typename T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        // The value's raw bytes are hashed, so floats count by bit pattern: 0.0 and -0.0 give
        // different digests.
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
};

void AddSnake(Hash& h, const TSnake& s) {
    h.Add(s.posX);
    h.Add(s.posY);
    h.Add(s.angle);
    h.Add(s.time);
    h.Add(s.isKilled);
    h.Add(s.isRottenPart);
    h.Add(s.ACTION->Flag());
    h.Add(s.ACTION->endTime);
    h.Add(s.buff->Flag());
    // The count is hashed before the parts, so two snakes whose parts are split between them
    // differently still hash differently.
    h.Add(s.parts->Count());
    s.parts->Walk([&](const TSnakePartPtr& p) {
        h.Add(p->posX);
        h.Add(p->posY);
        h.Add(p->sSize);
        h.Add(p->sSizeBoni);
    });
}

}  // namespace

// Lists are hashed in their order, so a change in order changes the digest as much as a changed
// value does.
uint64_t Digest() {
    Hash h;
    h.Add(FrameTime);
    PlayerList->Walk([&](const TSpielerPtr& p) {
        h.Add(p->index);
        h.Add(p->lives);
        h.Add(p->respawnTime);
        if (p->schlange) AddSnake(h, *p->schlange);
    });
    CorpseList->Walk([&](const TSnakePtr& c) { AddSnake(h, *c); });
    ParticleList->Walk([&](const TPartikelPtr& p) {
        h.Add(p->posX);
        h.Add(p->posY);
        h.Add(p->lifeTime);
    });
    ProjectileList->Walk([&](const TGeschossPtr& g) {
        h.Add(g->posX);
        h.Add(g->posY);
        h.Add(g->angle);
        h.Add(g->ssize);
    });
    return h.h;
}

std::size_t ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            std::size_t kib = 0;
            status >> kib;
            return kib;
        }
        // A key that is not VmRSS has the rest of its line skipped. If the key is never found or
        // the file cannot be read, the result is 0.
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

}  // namespace headless
