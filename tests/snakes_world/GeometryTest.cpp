// Wall boxes and the geometry of the contact tests.
#include <gtest/gtest.h>

#include "Geometry.h"
#include "Wall.h"

namespace {

TEST(WallTest, HeadSquareTouchingTheBoxCounts) {
    // The border walls of the field; a head of radius 8 is tested as a square.
    const auto left = TWand::Create(0, 0, 16, 768, 0);
    const auto top = TWand::Create(0, 0, 768, 16, 0);
    const auto right = TWand::Create(752, 0, 16, 768, 0);
    const auto box = TWand::Create(100, 100, 10, 10, 0);
    struct Case {
        const TWand& wall;
        float x, y;
        int hit;
    } cases[] = {
        {*left, 24, 300, 1},      {*left, 24.01f, 300, 0}, {*top, 300, 24, 1},  {*top, 300, 24.01f, 0},
        {*right, 744, 300, 1},    {*right, 743.99f, 300, 0},
        // Near a corner the square touches where the circle would not
        // (the corner lies 9.9 from the centre).
        {*box, 93, 93, 1},        {*box, 91.99f, 93, 0},   {*box, 118, 118, 1}, {*box, 118.01f, 105, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.wall.CheckCollision(c.x, c.y, 8), c.hit) << c.wall.startX << "," << c.wall.startY << " at " << c.x
                                                              << "," << c.y;
}

TEST(WallTest, AnInvisibleWallDrawsNothing) {
    const auto w = TWand::Create(1, 2, 3, 4, 0);
    EXPECT_EQ(w->Draw(), 0);  // no OpenGL context needed: nothing is drawn
}

TEST(GeometryTest, AngleDifferenceCorrectsOnceEachWay) {
    struct Case {
        float x1, y1, x2, y2, heading, expected;
    } cases[] = {
        {0, 0, 10, 0, 350, 10},
        {0, 0, 0, 10, 0, 90},  // y grows downwards
        {0, 0, 10, 0, -10, 10},
        {0, 0, -10, 0, 90, 90},
        // Straight ahead at 280 degrees, heading 1000: off by a whole turn.
        {0, 0, 1.7364818f, -9.8480775f, 1000, -360},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleDifference(c.x1, c.y1, c.x2, c.y2, c.heading), c.expected, 1e-3)
            << c.x2 << "," << c.y2 << " heading " << c.heading;
}

TEST(GeometryTest, Distances) {
    EXPECT_FLOAT_EQ(Distance(1, 2, 4, 6), 5);
    EXPECT_FLOAT_EQ(ManhattanDistance(1, 2, 4, 6), 7);
    EXPECT_FLOAT_EQ(ManhattanDistance(4, 6, 1, 2), 7);
    EXPECT_FLOAT_EQ(VectorLength(-3, 4), 5);
    EXPECT_EQ(DistanceInt(0, 0, 3, 4), 5);
    EXPECT_EQ(DistanceInt(0, 0, 1, 1), 1);  // 1.414 truncated
    EXPECT_EQ(DistanceInt(5, 5, 0, 0), 7);  // 7.07
}

}  // namespace
