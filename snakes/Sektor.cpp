/*
 * Builds the arena floor as a tile mesh in plain arrays, copies it into buffer objects and draws
 * it with one indexed call. BuildMesh must fill Verts, Tris, Tex1 and Colors before UploadBuffers
 * copies them; Draw needs the uploaded buffers.
 */
#include <GL/glew.h>

#include "Sektor.h"

#include "Startup.h"

// Tris (int32_t) goes to OpenGL as GL_UNSIGNED_INT, and the buffer names are written into unsigned
// int arrays, so the sizes must match.
static_assert(sizeof(GLuint) == sizeof(unsigned int) && sizeof(GLint) == sizeof(int32_t));

TSektor::TSektor(bool upload) {
    BuildMesh();
    if (upload) UploadBuffers();
}

void TSektor::BuildMesh() {
    const int tiles = TilesPerSide;
    Slots.assign(tiles, std::vector<int>(tiles, 0));
    light.assign(tiles, std::vector<int>(tiles, 0));
    // One byte a field pixel: 48 tiles give 768 x 768 bytes.
    CollisionMask.assign(static_cast<size_t>(tiles * 16) * (tiles * 16), 0);
    // Four vertices a tile; Tris gets two ints a vertex, more than the six a tile uses.
    PrepareVBOArray(tiles * tiles * 4);
    for (int i = 0; i < tiles; ++i)
        for (int j = 0; j < tiles; ++j) {
            // Slots is indexed [column][row]; every tile on the outer ring becomes a border block.
            Slots[j][i] = (j == 0 || j == tiles - 1 || i == 0 || i == tiles - 1) ? 1 : 0;
            // Slot s shows the atlas cell in column s of the first row (0.2 wide).
            const float u = 0.2f * Slots[j][i];
            const float px = 16.0f * j, py = 16.0f * i;
            // Corners go round the tile, with v from 0 to 0.2 in the atlas's first row.
            const int a = AddVertex(px, py, 0, u, 0, 0, 0, 0);
            const int b = AddVertex(px + 16, py, 0, u + 0.2f, 0, 0, 0, 0);
            const int c = AddVertex(px + 16, py + 16, 0, u + 0.2f, 0.2f, 0, 0, 0);
            const int d = AddVertex(px, py + 16, 0, u, 0.2f, 0, 0, 0);
            // Two triangles share the diagonal a-c.
            AddTri(a, b, c);
            AddTri(a, c, d);
        }
}

void TSektor::UploadBuffers() {
    glGenBuffersARB(3, vboBuffer.data());
    glGenBuffersARB(1, iboBuffer.data());
    auto fill = [](GLenum target, GLuint buffer, const auto& array, GLenum usage) {
        glBindBufferARB(target, buffer);
        // The size in bytes is the element count times the element size.
        glBufferDataARB(target, static_cast<GLsizeiptrARB>(array.size() * sizeof(array[0])), array.data(), usage);
    };
    fill(GL_ARRAY_BUFFER_ARB, vboBuffer[0], Verts, GL_STATIC_DRAW_ARB);
    fill(GL_ARRAY_BUFFER_ARB, vboBuffer[1], Tex1, GL_DYNAMIC_DRAW_ARB);
    fill(GL_ARRAY_BUFFER_ARB, vboBuffer[2], Colors, GL_STATIC_DRAW_ARB);
    fill(GL_ELEMENT_ARRAY_BUFFER_ARB, iboBuffer[0], Tris, GL_STATIC_DRAW_ARB);
    // Unbinding leaves later pointer calls reading client memory, not buffer offsets.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

// n counts vertices. lastVert and lastTri are not reset, so filling starts where they stand.
int TSektor::PrepareVBOArray(int n) {
    Verts.assign(static_cast<size_t>(3 * n), 0.0f);
    Tris.assign(static_cast<size_t>(2 * n), 0);
    Colors.assign(static_cast<size_t>(3 * n), 0);
    Tex1.assign(static_cast<size_t>(2 * n), 0.0f);
    return 0;
}

// Returns the new vertex's number for AddTri; lastVert must stay below the prepared count.
int TSektor::AddVertex(float vx, float vy, float vz, float u, float v, uint8_t r, uint8_t g, uint8_t b) {
    const size_t n = static_cast<size_t>(lastVert);
    Verts[3 * n] = vx;
    Verts[3 * n + 1] = vy;
    Verts[3 * n + 2] = vz;
    Colors[3 * n] = r;
    Colors[3 * n + 1] = g;
    Colors[3 * n + 2] = b;
    Tex1[2 * n] = u;
    Tex1[2 * n + 1] = v;
    return lastVert++;
}

int TSektor::AddTri(int a, int b, int c) {
    const size_t n = static_cast<size_t>(lastTri);
    Tris[3 * n] = a;
    Tris[3 * n + 1] = b;
    Tris[3 * n + 2] = c;
    return lastTri++;
}

// The coordinates are ignored: the arena is built fresh with x and y at 0.
TSektorPtr TSektor::Load(int /*x*/, int /*y*/) { return std::make_shared<TSektor>(); }

TSektorPtr TSektor::Create(int x, int y) {
    auto sektor = std::make_shared<TSektor>();
    sektor->x = x;
    sektor->y = y;
    return sektor;
}

int TSektor::Draw() {
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, vboBuffer[0]);
    CheckGLError("vbo einbinden");
    // A null pointer with a buffer bound means offset 0 in that buffer.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    CheckGLError("vbo ptr");
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, vboBuffer[1]);
    CheckGLError("tex einbinden");
    // Only positions and texture coordinates are pointed at; the colour buffer is not used here.
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    CheckGLError("tex ptr");
    CheckGLError("ibo einbinden");
    // No index buffer is bound: the indices come from memory.
    glDrawElements(GL_TRIANGLES, TilesPerSide * TilesPerSide * 6, GL_UNSIGNED_INT, Tris.data());
    CheckGLError("draw elements");
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    CheckGLError("bind buffer 0");
    return 0;
}
