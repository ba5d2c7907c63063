// The arena mesh, built without OpenGL.
#include <gtest/gtest.h>

#include <array>

#include "Sektor.h"

namespace {

TEST(Sektor, MeshOfBorderBlocksAroundTheFloor) {
    const TSektor s(false);
    EXPECT_EQ(s.lastVert, 9216);
    EXPECT_EQ(s.lastTri, 4608);
    EXPECT_EQ(s.Verts.size(), 3u * 9216);
    EXPECT_EQ(s.Tex1.size(), 2u * 9216);
    EXPECT_EQ(s.Colors.size(), 3u * 9216);
    ASSERT_EQ(s.Tris.size(), 2u * 9216);

    // Tile (j, i) owns vertices 4(48i + j) .. +3: top-left, top-right,
    // bottom-right, bottom-left, and triangles (a, b, c), (a, c, d).
    auto check = [&](int j, int i, float u) {
        SCOPED_TRACE(testing::Message() << "tile " << j << "," << i);
        const int a = 4 * (48 * i + j);
        const std::array<std::array<float, 4>, 4> corners = {{
            {16.0f * j, 16.0f * i, u, 0},
            {16.0f * j + 16, 16.0f * i, u + 0.2f, 0},
            {16.0f * j + 16, 16.0f * i + 16, u + 0.2f, 0.2f},
            {16.0f * j, 16.0f * i + 16, u, 0.2f},
        }};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(s.Verts[3 * (a + k)], corners[k][0]);
            EXPECT_FLOAT_EQ(s.Verts[3 * (a + k) + 1], corners[k][1]);
            EXPECT_FLOAT_EQ(s.Verts[3 * (a + k) + 2], 0);
            EXPECT_FLOAT_EQ(s.Tex1[2 * (a + k)], corners[k][2]);
            EXPECT_FLOAT_EQ(s.Tex1[2 * (a + k) + 1], corners[k][3]);
        }
        const int t = 2 * (48 * i + j);
        EXPECT_EQ((std::array<int, 6>{s.Tris[3 * t], s.Tris[3 * t + 1], s.Tris[3 * t + 2], s.Tris[3 * t + 3],
                                      s.Tris[3 * t + 4], s.Tris[3 * t + 5]}),
                  (std::array<int, 6>{a, a + 1, a + 2, a, a + 2, a + 3}));
        EXPECT_EQ(s.Slots[j][i], u > 0 ? 1 : 0);
    };
    for (auto [j, i] : {std::pair{0, 0}, {47, 0}, {0, 47}, {47, 47}, {0, 5}, {5, 0}}) check(j, i, 0.2f);
    for (auto [j, i] : {std::pair{1, 1}, {46, 46}, {3, 2}, {20, 30}}) check(j, i, 0.0f);

    // Vertex 4(48*2+3) is the top-left corner of column 3, row 2.
    EXPECT_FLOAT_EQ(s.Verts[3 * 4 * (48 * 2 + 3)], 48);
    EXPECT_FLOAT_EQ(s.Verts[3 * 4 * (48 * 2 + 3) + 1], 32);

    // The mesh spans the field, (0, 0) to (768, 768).
    float maxX = 0, maxY = 0;
    for (int v = 0; v < s.lastVert; ++v) {
        maxX = std::max(maxX, s.Verts[3 * v]);
        maxY = std::max(maxY, s.Verts[3 * v + 1]);
    }
    EXPECT_FLOAT_EQ(maxX, 768);
    EXPECT_FLOAT_EQ(maxY, 768);

    // Border ring: 4 * 47 tiles.
    int border = 0;
    for (const auto& column : s.Slots)
        for (int slot : column) border += slot;
    EXPECT_EQ(border, 188);

    // The index array's tail beyond the last triangle stays zero.
    for (size_t k = 3 * 4608; k < s.Tris.size(); ++k) ASSERT_EQ(s.Tris[k], 0) << k;
    for (uint8_t c : s.Colors) ASSERT_EQ(c, 0);
}

}  // namespace
