// The contact index against the plain walks: whole seeded games played both
// ways must match in every frame, and every probe the index answers must be
// the plain walk's answer; and the corpse boxes follow CorpseList.
#include <gtest/gtest.h>

#include <vector>

#include "ContactIndex.h"
#include "Game.h"
#include "HeadlessGame.h"
#include "Snake.h"

namespace {

struct Played {
    std::vector<uint64_t> digests;  // the world after each frame
    int64_t probeAnswers = 0, probeMismatches = 0, plainProbes = 0;
    std::size_t corpsesSeen = 0, projectileFrames = 0;
};

Played Play(const headless::GameSetup& setup, int frames, bool index) {
    UseContactIndex = index;
    VerifyProbeScenes = index;
    ProbeSceneAnswers = 0;
    ProbeSceneMismatches = 0;
    ProbePlainWalks = 0;
    Played p;
    headless::StartGame(setup);
    for (int f = 0; f < frames; ++f) {
        headless::Frame();
        p.digests.push_back(headless::Digest());
        p.corpsesSeen = std::max(p.corpsesSeen, CorpseList->Count());
        if (!ProjectileList->IsEmpty()) ++p.projectileFrames;
    }
    p.probeAnswers = ProbeSceneAnswers;
    p.probeMismatches = ProbeSceneMismatches;
    p.plainProbes = ProbePlainWalks;
    UseContactIndex = true;
    VerifyProbeScenes = false;
    return p;
}

TEST(ContactIndex, GamesMatchThePlainWalksFrameByFrame) {
    const struct {
        int seed, computers, frames;
    } games[] = {
        {1, 100, 1500},  // crowded: hundreds of corpses, snakes dying in their spawn
        {7, 12, 4000},   // roomy: longer snakes, bites, cuts and projectiles
    };
    for (const auto& g : games) {
        headless::GameSetup setup;
        setup.seed = g.seed;
        setup.computers = g.computers;
        const Played plain = Play(setup, g.frames, false);
        const Played indexed = Play(setup, g.frames, true);
        ASSERT_EQ(plain.digests.size(), indexed.digests.size());
        std::size_t firstDiff = 0;
        while (firstDiff < plain.digests.size() && plain.digests[firstDiff] == indexed.digests[firstDiff]) ++firstDiff;
        EXPECT_EQ(firstDiff, plain.digests.size()) << "seed " << g.seed << ": the worlds part in frame " << firstDiff + 1;
        EXPECT_EQ(indexed.probeMismatches, 0) << "seed " << g.seed;
        // The index answered the probes: every probe point lies in the
        // scene gathered for its frame.
        EXPECT_GT(indexed.probeAnswers, 0) << "seed " << g.seed;
        EXPECT_EQ(indexed.plainProbes, 0) << "seed " << g.seed;
        // The games were busy enough to mean something.
        EXPECT_GT(plain.corpsesSeen, 20u) << "seed " << g.seed;
        if (g.computers < 50) {
            EXPECT_GT(plain.projectileFrames, 100u) << "seed " << g.seed;
        }
    }
}

class CorpseBoxes : public ::testing::Test {
protected:
    void SetUp() override { CreateWorldLists(); }
    void TearDown() override { CreateWorldLists(); }
    static TSnakePtr AddCorpse(std::initializer_list<std::pair<float, float>> parts, float size = 5) {
        auto c = std::make_shared<TSnakeRotten>();
        for (const auto& [x, y] : parts) c->parts->AddLast(TSnakePart::Create(x, y, size, 0, c->color));
        CorpseList->AddLast(c);
        return c;
    }
};

TEST_F(CorpseBoxes, FollowTheListInItsOrder) {
    const TSnakePtr a = AddCorpse({{100, 100}, {120, 90}});
    const TSnakePtr b = AddCorpse({});
    auto entries = IndexedCorpses();
    ASSERT_EQ(entries->size(), 2u);
    const CorpseEntry& ea = (*entries)[0];
    EXPECT_EQ(ea.corpse, a.get());
    EXPECT_TRUE(ea.rotten);
    EXPECT_EQ(ea.minX, 100);
    EXPECT_EQ(ea.maxX, 120);
    EXPECT_EQ(ea.minY, 90);
    EXPECT_EQ(ea.maxY, 100);
    EXPECT_EQ(ea.maxSize, 5);
    EXPECT_FALSE((*entries)[1].hasParts);

    // Removed and appended corpses show at once; the kept ones keep their box.
    CorpseList->Remove(a);
    const TSnakePtr c = AddCorpse({{300, 300}});
    entries = IndexedCorpses();
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].corpse, b.get());
    EXPECT_EQ((*entries)[1].corpse, c.get());

    // A new list, even one with as many changes behind it, is read anew.
    CreateWorldLists();
    const TSnakePtr d = AddCorpse({{1, 2}});
    const TSnakePtr e = AddCorpse({});
    CorpseList->Remove(d);
    const TSnakePtr f = AddCorpse({});
    entries = IndexedCorpses();
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].corpse, e.get());
    EXPECT_EQ((*entries)[1].corpse, f.get());
}

// A part of radius s touches a circle of radius r when the centres lie at
// most r + s - 2 apart; the box may only pass over parts beyond r + maxSize.
TEST_F(CorpseBoxes, PassOverOnlyPartsBeyondEveryContact) {
    AddCorpse({{100, 100}, {140, 100}}, 6);
    const CorpseEntry e = IndexedCorpses()->front();
    const struct {
        float x, y, r;
        bool mayTouch;
    } cases[] = {
        {120, 100, 8, true},     // between the parts
        {154, 100, 8, true},     // x just within 140 + 8 + 6
        {154.01f, 100, 8, false},
        {86, 100, 8, true},
        {85.99f, 100, 8, false},
        {120, 114, 8, true},
        {120, 114.01f, 8, false},
        {120, 114.01f, 9, true},  // a larger circle reaches farther
    };
    for (const auto& c : cases)
        EXPECT_EQ(e.PartsMayTouch(c.x, c.y, c.r), c.mayTouch) << c.x << ", " << c.y << " r " << c.r;
}

}  // namespace
