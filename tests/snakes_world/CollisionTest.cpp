// The collision rules: contact limits, deaths, eating and its lives, the
// neck bite, the cut into a tail piece, the bounce and immunity.
#include "WorldFixture.h"

namespace world_test {
namespace {

using PlayerPtr = std::shared_ptr<TMenschlicherSpieler>;

// A five-part snake heading 90 from (500, 300) has its parts at x 500 and
// y 284, 268.96, 255.84, 244.64 and 235.36 (radii 8, 7.04, 6.08, 5.12, 4.16).
constexpr float kPartY[5] = {284, 268.96f, 255.84f, 244.64f, 235.36f};

// Helpers on top of the World fixture, which supplies Player, PartAt and RipTexts.
class CollisionTest : public World {
protected:
    // Starts a case on empty lists.
    static void Fresh() {
        // Each loop case runs inside one test, so the lists and the player counter are reset by
        // hand; otherwise snakes and corpses from earlier cases would stay on the field and
        // collide.
        CreateWorldLists();
        PlayerCounter = 0;
    }
    static void Bite(TSnake& s) {
        // The bite is started through an idle action first; TwoBitingHeadsBounceApart asserts that
        // the resulting action's flag is 1.
        TSnakeAction::CreateIdle(s, -1);
        s.Attack();
    }
    // A's death: -1, a life less, no snake, a corpse listed.
    static void ExpectDied(int result, const PlayerPtr& a, std::size_t corpses = 1) {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(a->lives, 9);
        EXPECT_EQ(a->schlange, nullptr);
        EXPECT_EQ(CorpseList->Count(), corpses);
    }
};

// Contact counts while the distance is at most the radius sum minus 2: heads 8 + 8 give 14, so A
// at x 300 against B at 314 dies and at 299.99 (14.01) lives; B's tail end gives 8 + 4.16 - 2 =
// 10.16.
TEST_F(CollisionTest, ContactNeedsAnOverlapOfTwoPixels) {
    struct Case {
        const char* what;
        float ax, ay, aHeading;
        int dies;
    } cases[] = {
        // Heads: radius sum 16, limit 14. B is at (314, 300) heading 180.
        {"head at 14", 300, 300, 0, 1},
        {"head at 14.01", 299.99f, 300, 0, 0},
        // B's tail end (radius 4.16): limit 10.16. B is heading 90 from (500, 300).
        {"tail at 10.155", 510.155f, 235.36f, 0, 1},
        {"tail at 10.165", 510.165f, 235.36f, 0, 0},
        // The left border wall, x 0 to 16: the head's square touches at x 24.
        {"wall at 24", 24, 400, 90, 1},
        {"wall at 24.01", 24.01f, 400, 90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The local game adds the border walls for the wall rows; the head and tail rows sit far
        // from all walls.
        TGame game;  // the four border walls
        const PlayerPtr a = Player(1, c.ax, c.ay, c.aHeading);
        Player(2, 314, 300, 180);
        // Player 3 serves only the tail rows; in the other rows it lies far from A, as Player 2
        // does in the tail and wall rows.
        Player(3, 500, 300, 90);
        // Flag 0 means A is not biting, so any contact kills A.
        const int result = a->schlange->CheckCollision(0);
        if (c.dies) {
            ExpectDied(result, a);
            // The "R.I.P" text appears at A's own head.
            EXPECT_EQ(RipTexts(), (std::vector<std::pair<float, float>>{{c.ax, c.ay}}));
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(ParticleList->Count(), 0u);
        }
    }
}

// A's neck is moved to a gap ahead of its follow distance of 16. Under flag 0 the limit is 8 + 8 -
// 2 = 14, so gap 10 kills; under -100 it is 6, so gap 10 is safe and gap 6 kills. Flags 1, 2, 3
// and -1 never kill on the own body.
TEST_F(CollisionTest, OwnBodyOnlyWhileIdleAndTheNeckAtItsFollowDistanceIsSafe) {
    struct Case {
        float neckGap;  // distance of the neck from the head
        int flag, dies;
    } cases[] = {
        {16, 0, 0},  {16, -100, 0},                // trailing neck
        {10, 0, 1},  {10, -100, 0}, {10, 1, 0},    // -100: the neck's limit is 8 - 2
        {6, -100, 1}, {6, 2, 0},   {6, 3, 0},  {6, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.neckGap << " flag " << c.flag);
        Fresh();
        const PlayerPtr a = Player(1, 300, 300, 0);
        // With heading 0 the neck normally lies at x 284; only its x is changed.
        PartAt(*a->schlange, 0)->posX = 300 - c.neckGap;
        const int result = a->schlange->CheckCollision(c.flag);
        if (c.dies)
            ExpectDied(result, a);
        else
            EXPECT_EQ(result, 0);
    }
}

// Every eating row of the lives table, with this snake A biting (flag 1).
TEST_F(CollisionTest, LivesWonByEating) {
    // Each target is a different kind of eaten object; every row expects A to survive with a
    // result of 0.
    enum Target { kLivingHead, kCorpseHead, kOwnerlessHead, kLivingPart3, kCorpsePart3, kTailPiecePart, kNeck, kSecond };
    struct Case {
        const char* what;
        Target target;
        int victimIndex;
        float gain;
        // The eaten part becomes A's new front part with this radius; -1 means the victim dies
        // whole and A keeps 5 parts.
        float newNeckRadius;  // -1: A does not grow
    } cases[] = {
        {"another's head", kLivingHead, 2, 4, 8},
        {"a head of the same number", kLivingHead, 1, 0, 8},
        {"another's corpse head", kCorpseHead, 2, 2, 0},
        {"own corpse head", kCorpseHead, 1, 0, 0},
        {"a corpse head without owner", kOwnerlessHead, 0, 0, 0},
        {"another's third part", kLivingPart3, 2, 0.5f, 6.08f},
        {"a third part of the same number", kLivingPart3, 1, 0, 6.08f},
        {"another's corpse part", kCorpsePart3, 2, 0.5f, 6.08f},
        {"own corpse part", kCorpsePart3, 1, 0, 6.08f},
        {"a tail piece's part", kTailPiecePart, 0, 0, 5},
        {"another's neck", kNeck, 2, 0, -1},
        {"another's second part", kSecond, 2, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        PlayerPtr a, b;
        switch (c.target) {
            case kLivingHead:
            case kCorpseHead:
                a = Player(1, 300, 300, 0);
                // Heads 10 apart, inside the limit of 14.
                b = Player(c.victimIndex, 310, 300, 180);
                // The victim becomes a corpse in place before A bites.
                if (c.target == kCorpseHead) b->KillSnake();
                break;
            case kOwnerlessHead: {
                a = Player(1, 300, 300, 0);
                // A corpse made directly, with no player behind it.
                auto corpse = std::make_shared<TSnakeRotten>();
                corpse->posX = 310;
                corpse->posY = 300;
                CorpseList->AddLast(corpse);
                break;
            }
            case kLivingPart3:
            case kCorpsePart3:
                b = Player(c.victimIndex, 500, 300, 90);
                // A's head lies 10 from B's third part (radius 6.08, limit 8 + 6.08 - 2 = 12.08).
                a = Player(1, 510, kPartY[2], 180);
                if (c.target == kCorpsePart3) b->KillSnake();
                break;
            case kTailPiecePart: {
                a = Player(1, 300, 300, 0);
                auto piece = std::make_shared<TSnakeRotten>();
                // The piece's head is moved off the field, so only its single part at (310, 300),
                // radius 5, can be touched.
                piece->posX = piece->posY = -1000;
                piece->isRottenPart = 1;
                piece->parts->AddLast(TSnakePart::Create(310, 300, 5, 3, {}));
                CorpseList->AddLast(piece);
                break;
            }
            case kNeck:
            case kSecond:
                b = Player(c.victimIndex, 500, 300, 90);
                // 8 pixels beside B's neck or second part.
                a = Player(1, 508, kPartY[c.target == kNeck ? 0 : 1], 180);
                break;
        }
        // A victim that dies adds its corpse on top of this count.
        const std::size_t corpsesBefore = CorpseList->Count();
        const TSnakePtr s = a->schlange;
        EXPECT_EQ(s->CheckCollision(1), 0);
        // Float comparison because part gains are 0.5.
        EXPECT_FLOAT_EQ(a->lives, 10 + c.gain);
        // Only a bitten head shows "R.I.P", at the head's place.
        if (c.target == kLivingHead)
            EXPECT_EQ(RipTexts(), (std::vector<std::pair<float, float>>{{310, 300}}));
        else
            EXPECT_EQ(ParticleList->Count(), 0u);
        // Biting the neck or second part kills the victim instead of cutting it.
        if (c.newNeckRadius < 0) {
            EXPECT_EQ(s->parts->Count(), 5u);
            EXPECT_EQ(b->schlange, nullptr);  // the victim died
            EXPECT_EQ(b->lives, 9);
            EXPECT_EQ(CorpseList->Count(), corpsesBefore + 1);
        } else {
            // One part was added at A's front; every growing row expects the same colour with a
            // fourth entry 0, whatever was eaten.
            ASSERT_EQ(s->parts->Count(), 6u);
            EXPECT_NEAR(PartAt(*s, 0)->sSize, c.newNeckRadius, 1e-5);
            EXPECT_EQ(PartAt(*s, 0)->color, (Color{0.5f, 0.6f, 0.7f, 0}));
        }
    }
}

// A bites B's head: B dies, and its corpse keeps B's part list but has its head moved off the
// field.
TEST_F(CollisionTest, BitingALivingHeadKillsItAndLeavesItsCorpseOffTheField) {
    const PlayerPtr a = Player(1, 300, 300, 0);
    const PlayerPtr b = Player(2, 310, 300, 180);
    const TSnakePtr victim = b->schlange;
    a->schlange->CheckCollision(1);
    // A's new front part takes the victim's look.
    EXPECT_EQ(PartAt(*a->schlange, 0)->aussehen, victim->aussehen);
    EXPECT_EQ(victim->isKilled, 1);
    ASSERT_EQ(CorpseList->Count(), 1u);
    const TSnakePtr corpse = CorpseList->First();
    EXPECT_EQ(corpse->posX, -1000);
    EXPECT_EQ(corpse->posY, -1000);
    EXPECT_EQ(corpse->parts, victim->parts);
    // The respawn trail starts where the head went.
    EXPECT_EQ(b->deathMarkerX, -1000);
    // The biter's body follows its new neck at once: 8 + 8 behind the head.
    EXPECT_NEAR(PartAt(*a->schlange, 0)->posX, 284, 1e-3);
}

// An eaten corpse head stays listed as a headless body: it is marked as a tail piece, moved off
// the field, and keeps its 5 parts.
TEST_F(CollisionTest, EatingACorpseHeadLeavesItListedHeadless) {
    const PlayerPtr a = Player(1, 300, 300, 0);
    const PlayerPtr b = Player(2, 310, 300, 180);
    b->KillSnake();
    const TSnakePtr corpse = CorpseList->First();
    a->schlange->CheckCollision(1);
    EXPECT_EQ(CorpseList->Count(), 1u);
    EXPECT_EQ(corpse->isRottenPart, 1);
    EXPECT_EQ(corpse->posX, -1000);
    EXPECT_EQ(corpse->parts->Count(), 5u);
    EXPECT_EQ(PartAt(*a->schlange, 0)->aussehen, corpse->aussehen);
}

// Biting B's third part leaves B alive with its first two parts; parts four and five become an
// ownerless tail piece with time 600 and B's colour with alpha 0.
TEST_F(CollisionTest, BitingAThirdPartCutsTheRestIntoATailPiece) {
    const PlayerPtr b = Player(2, 500, 300, 90, 5, {0.2f, 0.4f, 0.8f});
    const PlayerPtr a = Player(1, 510, kPartY[2], 180);
    const TSnakePtr victim = b->schlange;
    const TSnakePartPtr neck = PartAt(*victim, 0), second = PartAt(*victim, 1);
    const TSnakePartPtr fourth = PartAt(*victim, 3), tailEnd = PartAt(*victim, 4);
    EXPECT_EQ(a->schlange->CheckCollision(1), 0);

    // The same part objects as before the bite, so the cut keeps the front and removes the rest.
    ASSERT_EQ(victim->parts->Count(), 2u);
    EXPECT_EQ(PartAt(*victim, 0), neck);
    EXPECT_EQ(PartAt(*victim, 1), second);
    EXPECT_EQ(b->schlange, victim);
    EXPECT_EQ(victim->isKilled, 0);

    ASSERT_EQ(CorpseList->Count(), 1u);
    const TSnakePtr piece = CorpseList->First();
    ASSERT_EQ(piece->parts->Count(), 2u);
    EXPECT_EQ(PartAt(*piece, 0), fourth);
    EXPECT_EQ(PartAt(*piece, 1), tailEnd);
    EXPECT_EQ(piece->posX, -1000);
    EXPECT_EQ(piece->posY, -1000);
    EXPECT_EQ(piece->isRottenPart, 1);
    EXPECT_EQ(piece->isKilled, 1);
    EXPECT_FALSE(piece->owner);
    EXPECT_EQ(piece->time, 600);
    EXPECT_EQ(piece->color, (Color{0.2f, 0.4f, 0.8f, 0}));

    // The bitten part keeps its radius and look as A's new neck.
    EXPECT_NEAR(PartAt(*a->schlange, 0)->sSize, 6.08f, 1e-5);
    EXPECT_EQ(PartAt(*a->schlange, 0)->aussehen, 2);
}

// Biting the fifth part gives 0.5 life and leaves B 4 parts; an empty tail piece is still listed.
TEST_F(CollisionTest, BitingTheLastPartListsAnEmptyTailPiece) {
    const PlayerPtr b = Player(2, 500, 300, 90);
    const PlayerPtr a = Player(1, 508, kPartY[4], 180);
    EXPECT_EQ(a->schlange->CheckCollision(1), 0);
    EXPECT_FLOAT_EQ(a->lives, 10.5f);
    EXPECT_EQ(b->schlange->parts->Count(), 4u);
    ASSERT_EQ(CorpseList->Count(), 1u);
    EXPECT_EQ(CorpseList->First()->parts->Count(), 0u);
    EXPECT_EQ(CorpseList->First()->isRottenPart, 1);
}

TEST_F(CollisionTest, TwoBitingHeadsBounceApart) {
    struct Case {
        float aHeading, bHeading;
        float aAngle, aX, aY;
        float bAngle, bX, bY;
    } cases[] = {
        // Head on: neither turns, both step 2 pixels.
        {0, 180, 0, 302, 300, 180, 308, 300},
        // B lies 20 degrees to A's left: A turns 15 away and steps along 35.
        {20, 180, 35, 301.63830f, 301.14715f, 180, 308, 300},
        // A lies 40 degrees off B's heading: B neither turns nor steps.
        {0, 220, 0, 302, 300, 220, 310, 300},
        // A lies 30 degrees to the left of B's heading: B turns 15 to the right.
        {0, 210, 0, 302, 300, 225, 308.58579f, 298.58579f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aHeading << " / " << c.bHeading);
        Fresh();
        const PlayerPtr a = Player(1, 300, 300, c.aHeading);
        const PlayerPtr b = Player(2, 310, 300, c.bHeading);
        // B is made to bite through Bite; A bites through flag 1, so both heads attack each other.
        Bite(*b->schlange);
        ASSERT_EQ(b->schlange->ACTION->Flag(), 1);
        EXPECT_EQ(a->schlange->CheckCollision(1), 0);
        // Neither snake dies in a bounce, which also holds for lives and corpses below.
        ASSERT_NE(b->schlange, nullptr);
        EXPECT_NEAR(a->schlange->angle, c.aAngle, 1e-4);
        EXPECT_NEAR(a->schlange->posX, c.aX, 1e-3);
        EXPECT_NEAR(a->schlange->posY, c.aY, 1e-3);
        EXPECT_NEAR(b->schlange->angle, c.bAngle, 1e-4);
        EXPECT_NEAR(b->schlange->posX, c.bX, 1e-3);
        EXPECT_NEAR(b->schlange->posY, c.bY, 1e-3);
        EXPECT_EQ(a->lives, 10);
        EXPECT_EQ(b->lives, 10);
        EXPECT_EQ(CorpseList->Count(), 0u);
    }
}

// Against a Godmode snake the biter dies, at its head or at the third part, and the immune snake
// loses nothing.
TEST_F(CollisionTest, ImmunityProtectsOnlyTheBittenSnake) {
    struct Case {
        const char* what;
        float ax, ay, aHeading;
    } cases[] = {
        {"head", 500, 310, 270},
        {"third part", 510, kPartY[2], 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const PlayerPtr b = Player(2, 500, 300, 90);
        // Godmode is created for 3000 ms from the current FrameTime, so it is still running during
        // the check.
        b->schlange->buff = TBuff_Godmode::Create(1.0f, 3000);
        const PlayerPtr a = Player(1, c.ax, c.ay, c.aHeading);
        ExpectDied(a->schlange->CheckCollision(1), a);
        EXPECT_EQ(RipTexts(), (std::vector<std::pair<float, float>>{{c.ax, c.ay}}));  // at the biter's own head
        EXPECT_EQ(b->lives, 10);
        ASSERT_NE(b->schlange, nullptr);
        EXPECT_EQ(b->schlange->parts->Count(), 5u);
    }
}

// B's corpse kills A for every flag except 1; with flag 1, A eats the third part and the corpse
// keeps 4 parts rather than being cut. A death lists A's corpse beside B's, hence 2.
TEST_F(CollisionTest, TouchingACorpseIsDeadlyUnlessBiting) {
    for (int flag : {0, 2, 3, -1, 1}) {
        SCOPED_TRACE(flag);
        Fresh();
        const PlayerPtr b = Player(2, 500, 300, 90);
        b->KillSnake();
        const PlayerPtr a = Player(1, 510, kPartY[2], 180);
        const int result = a->schlange->CheckCollision(flag);
        if (flag == 1) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(CorpseList->First()->parts->Count(), 4u);
        } else {
            ExpectDied(result, a, 2);
        }
    }
}

// A snake whose head lies exactly on A's head is left out of the test, even at distance 0.
TEST_F(CollisionTest, ASnakeWithTheSameHeadPositionIsSkipped) {
    const PlayerPtr a = Player(1, 300, 300, 0);
    Player(2, 300, 300, 90);  // its neck lies 16 above: no contact
    EXPECT_EQ(a->schlange->CheckCollision(0), 0);
    // A third head 10 away is within the limit of 14 and kills A.
    Player(3, 310, 300, 90);
    ExpectDied(a->schlange->CheckCollision(0), a);
}

}  // namespace
}  // namespace world_test
