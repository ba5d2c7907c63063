/*
 * Checks TVector2D's angle, cached length, arithmetic and text form, plus the free functions
 * fDistance and InRectangle, mostly through case tables. Operations such as Add, Subtract,
 * Multiply and Standardise return new vectors through pointers and leave their operands unchanged.
 */
#include <gtest/gtest.h>

#include "Includes/SmallFunctions.h"
#include "Includes/VectorClass.h"

namespace {

struct AngleCase {
    float x1, y1, x2, y2;
    int angle;
};

// (1, 10) has a float-rounded cached length, so the quotient of parallel
// vectors lands just past +-1 and gives -1 like a zero-length operand.
const AngleCase kAngleCases[] = {
    {1, 0, 0, 1, 90},  {1, 0, 1, 1, 45},    {1, 0, -1, 0, 180}, {3, 4, 3, 4, 0},
    {0, 0, 1, 0, -1},  {1, 0, 0, 0, -1},    {1, 10, 1, 10, -1}, {1, 10, -1, -10, -1},
};

TEST(VectorTest, AngleBetween) {
    for (const AngleCase& c : kAngleCases)
        EXPECT_EQ(TVector2D::AngleBetween(TVector2D(c.x1, c.y1), TVector2D(c.x2, c.y2)), c.angle)
            << "(" << c.x1 << ", " << c.y1 << ") and (" << c.x2 << ", " << c.y2 << ")";
}

// The length is stored in the vector, so each setter must recompute it: (3, 4) gives 5, then 4
// once x is zeroed, then 0.
TEST(VectorTest, CachedLengthFollowsEverySetter) {
    EXPECT_EQ(TVector2D().Get_Length(), 0.0f);
    EXPECT_EQ(TVector2D::Zero()->Get_X(), 0.0f);
    TVector2D v(3, 4);
    EXPECT_EQ(v.Get_Length(), 5.0f);
    v.Set_X(0);
    EXPECT_EQ(v.Get_Length(), 4.0f);
    v.Set_Y(0);
    EXPECT_EQ(v.Get_Length(), 0.0f);
}

TEST(VectorTest, ArithmeticMakesNewVectors) {
    const TVector2D a(3, 4), b(1, -2);
    EXPECT_EQ(TVector2D::Add(a, b)->Get_X(), 4.0f);
    EXPECT_EQ(TVector2D::Subtract(a, b)->Get_Y(), 6.0f);
    EXPECT_EQ(a.Multiply(2)->Get_Length(), 10.0f);
    // Multiply left a at (3, 4).
    EXPECT_EQ(a.Get_X(), 3.0f);
    // 3 * 1 + 4 * -2 = -5.
    EXPECT_EQ(TVector2D::ScalarProduct(a, b), -5.0f);
    EXPECT_EQ(TVector2D::CalcDistance(TVector2D(0, 0), a), 5.0f);
    EXPECT_EQ(fDistance(0, 0, 3, 4), 5.0f);

    EXPECT_EQ(TVector2D::AreOrthogonal(TVector2D(1, 0), TVector2D(0, 5)), 1);
    // The dot product here is 1, not 0, so the result is 0.
    EXPECT_EQ(TVector2D::AreOrthogonal(TVector2D(1, 0), TVector2D(1, 0.0001f)), 0);

    const TVector2DPtr unit = a.Standardise();
    EXPECT_FLOAT_EQ(unit->Get_X(), 0.6f);
    EXPECT_FLOAT_EQ(unit->Get_Y(), 0.8f);
    EXPECT_FLOAT_EQ(unit->Get_Length(), 1.0f);

    // (2, 3) projected onto (5, 0) is (10 / 25) * (5, 0) = (2, 0).
    const TVector2DPtr projection = TVector2D::OrthogonalProjection(TVector2D(2, 3), TVector2D(5, 0));
    EXPECT_FLOAT_EQ(projection->Get_X(), 2.0f);
    EXPECT_FLOAT_EQ(projection->Get_Y(), 0.0f);
}

TEST(VectorTest, ValuesAsText) {
    // Eight decimals each for x, y and the length.
    EXPECT_EQ(TVector2D(3, 4).GetValuesAsString(), "X/Y: 3.00000000 / 4.00000000 |vec|: 5.00000000");
    EXPECT_EQ(TVector2D::Zero()->GetValuesAsString(), "X/Y: 0.00000000 / 0.00000000 |vec|: 0.00000000");
}

struct RectCase {
    float x, y;
    float rx, ry, rw, rh;
    bool inside;
};

// A point is inside from rx to rx + rw and from ry to ry + rh, both ends included. A zero-size
// rectangle holds its own corner; a negative size holds nothing.
TEST(VectorTest, InRectangleBoundsAreInclusive) {
    const RectCase cases[] = {
        {10, 0, 10, 0, 10, 10, true},  {20, 10, 10, 0, 10, 10, true}, {20, 5, 10, 0, 10, 10, true},
        {20.5f, 5, 10, 0, 10, 10, false}, {3, 4, 3, 4, 0, 0, true},    {3, 4, 3, 4, -1, -1, false},
    };
    for (const RectCase& c : cases)
        EXPECT_EQ(InRectangle(c.x, c.y, c.rx, c.ry, c.rw, c.rh), c.inside) << c.x << ", " << c.y;
}

}  // namespace
