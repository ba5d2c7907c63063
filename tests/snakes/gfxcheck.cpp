// Opens snakes' screen exactly as the game does and presents two frames:
// the arena, then every picture with captions (see GfxCheckLayout.h). Run
// with GAME_SCRIPT capturing frames 0 and 1.
#include <GL/glew.h>

#include <string>

#include "GameScreen.h"
#include "GfxCheckLayout.h"
#include "Sektor.h"
#include "Startup.h"
#include "TextAndSound.h"
#include "framework/Graphics.h"
#include "framework/Program.h"

namespace {

unsigned int TextureOf(const std::string& name) {
    if (name == "gfx\\land.png") return TexLand;
    if (name == "gfx\\Schlange.png") return TexSchlange;
    if (name == "gfx\\Partikel.png") return TexPartikel;
    if (name == "gfx\\GUI.png") return TexGUI;
    if (name == "gfx\\GuiText.png") return TexGuiText;
    return TexLogo;
}

void Quad(float x, float y, float w, float h) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glTexCoord2f(1, 0);
    glVertex2f(x + w, y);
    glTexCoord2f(1, 1);
    glVertex2f(x + w, y + h);
    glTexCoord2f(0, 1);
    glVertex2f(x, y + h);
    glEnd();
}

void ClearToBackground() {
    glClearColor(gfxcheck::kBackground[0] / 255.0f, gfxcheck::kBackground[1] / 255.0f,
                 gfxcheck::kBackground[2] / 255.0f, 1);
    ClearScreen();
}

// The arena as a game frame draws it.
void ArenaFrame(TSektor& sektor) {
    ClearToBackground();
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, TexLand);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glPushMatrix();
    sektor.Draw();
    glPopMatrix();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    // Player lines as the game frame writes them.
    glColor3f(1 - 0.2f * 0.25f, 1 - 0.2f * 0.9f, 1 - 0.2f * 0.37f);
    DrawTextGL("Spieler 1", -15, 30, 0, 12, 16);
    DrawTextGL("Leben: 5", -15, 48, 1, 12, 16);
    glColor4f(1, 1, 1, 1);
    // World x is window x - 128 here.
    DrawTextGL("Bei\xdf" "en:", gfxcheck::kByteTextX - 128, gfxcheck::kByteTextY);
    fw::Flip(1);
}

// Every picture over the plain background, magnified by a whole factor.
void AtlasFrame() {
    ClearToBackground();
    glPushMatrix();
    glTranslated(-128, 0, 0);  // window pixels
    for (const gfxcheck::Atlas& atlas : gfxcheck::kAtlases) {
        glColor4f(1, 1, 1, 1);
        glBindTexture(GL_TEXTURE_2D, TextureOf(atlas.name));
        Quad(atlas.x, atlas.y, atlas.width * atlas.scale, atlas.height * atlas.scale);
        glColor4f(0.85f, 0.9f, 1, 1);
        DrawTextGL(std::string(atlas.name) + " x" + std::to_string(atlas.scale), atlas.x, atlas.y - 20);
    }
    glColor4f(1, 1, 1, 1);
    DrawTextGL("HHHHHHHH", gfxcheck::kAlignX, gfxcheck::kCentredY, 1, 12, 16);
    DrawTextGL("HHHHHHHH", gfxcheck::kAlignX, gfxcheck::kRightY, 2, 12, 16);
    DrawTextGL("HHH\xdf" "HHHH", gfxcheck::kAlignX, gfxcheck::kGapCentredY, 1, 12, 16);
    glColor4f(1, 0.9f, 0.5f, 1);
    DrawTextGL("Spieler 1", 840, 660, 1, 20, 28);
    glColor4f(0.8f, 0.8f, 0.8f, 1);
    DrawTextGL("Drehung Links:KEY_LEFT", 840, 700, 1, 8, 16);
    glColor4f(1, 0.3f, 0.3f, 0.8f);
    DrawTextGL("R.I.P", 840, 730, 1, 12, 18);
    glPopMatrix();
    fw::Flip(1);
}

}  // namespace

int main(int argc, char** argv) {
    return fw::RunProgram(argc, argv, [] {
        OpenGameScreen();
        TSektorPtr sektor = TSektor::Create(0, 0);
        ArenaFrame(*sektor);
        AtlasFrame();
    });
}
