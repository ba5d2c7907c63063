// The arena's floor: TilesPerSide x TilesPerSide tiles of 16 pixels, border
// blocks on the outer ring and floor inside, built once into one indexed
// triangle mesh whose positions and texture coordinates live in OpenGL
// buffer objects, and drawn with a single call.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TSektor;
using TSektorPtr = std::shared_ptr<TSektor>;

class TSektor {
public:
    int x = 0;
    int y = 0;
    std::vector<std::vector<int>> Slots;  // [column][row]: 1 border block, 0 floor
    std::vector<std::vector<int>> light;  // all 0, never read
    int vboToUpdate = 15;
    std::array<unsigned int, 4> vboBuffer{};  // positions, texture coordinates, colours; entry 3 unused
    std::array<unsigned int, 1> iboBuffer{};
    std::vector<float> Verts;      // x, y, z a vertex
    std::vector<int32_t> Tris;     // three vertex numbers a triangle
    std::vector<uint8_t> Colors;   // r, g, b a vertex
    std::vector<float> Tex1;       // u, v a vertex
    int VertsCount = 0;
    int lastVert = 0;  // vertices added so far
    int triCount = 0;
    int lastTri = 0;   // triangles added so far
    std::array<int, 6> testIBO{};
    std::vector<uint8_t> CollisionMask;  // one byte a field pixel, all 0, never read

    // Builds the arena. upload false fills the arrays only and touches no
    // OpenGL (for use without a context); otherwise a context with the
    // buffer-object entry points loaded must exist.
    explicit TSektor(bool upload = true);

    int PrepareVBOArray(int n);
    int AddVertex(float vx, float vy, float vz, float u, float v, uint8_t r, uint8_t g, uint8_t b);
    int AddTri(int a, int b, int c);
    int Save() { return 0; }
    static TSektorPtr Load(int x, int y);
    static TSektorPtr Create(int x, int y);
    // Draws the mesh. The caller binds the land texture and enables the
    // vertex and texture-coordinate arrays.
    int Draw();
    int updateVBO() { return 0; }

private:
    void BuildMesh();
    void UploadBuffers();
};

// One tile; never made.
class TKachel {
public:
    int id = 0;
};
