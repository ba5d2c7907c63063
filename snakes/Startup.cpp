/*
 * Holds the screen and field sizes, the texture names and the sound handles that the rest of the
 * program reads, and does the one-time set-up steps. InitGraphics reopens the screen and builds
 * the projection and view shift that place the playing field. Every picture and sound goes through
 * EmbeddedUrl, which checks the program's file table before building the "incbin::" name that the
 * framework loaders take. A missing or undecodable file ends the program through Fatal.
 * MakeTextures needs the embedded files registered and an OpenGL context open.
 */
#include <GL/glew.h>

#include "Startup.h"

#include "framework/Embedded.h"
#include "framework/Fatal.h"
#include "framework/GLTexture.h"
#include "framework/Graphics.h"
#include "framework/Pixmap.h"

int ScreenWidth = 1024;
int ScreenHeight = 768;
// 48 tiles of 16 pixels make a square field 768 pixels on a side, the height of the default
// screen.
int TilesPerSide = 768 / 16;
int FieldSize = 48 * 16;

unsigned int TexLand = 0, TexSchlange = 0, TexPartikel = 0, TexGUI = 0, TexGuiText = 0, TexLogo = 0;

fw::TSoundPtr MusicSound;
fw::TChannelPtr MusicChannel;
std::vector<fw::TSoundPtr> SoundEffects;

bool InitGLEW() {
    const GLenum result = glewInit();
    // Without GLX (EGL contexts) GLEW reports this although it has loaded
    // every entry point.
    return result == GLEW_OK || result == GLEW_ERROR_NO_GLX_DISPLAY;
}

void InitGraphics(int width, int height, int depth, int hertz) {
    // Any screen already open is closed first, so a second call replaces it rather than opening
    // another.
    fw::EndGraphics();
    fw::GLGraphics(width, height, depth, hertz, fw::GRAPHICS_BACKBUFFER | fw::GRAPHICS_DEPTHBUFFER);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom positive and top negative: y grows downward.
    glOrtho(-(ScreenWidth / 2), ScreenWidth / 2, ScreenHeight / 2, -(ScreenHeight / 2), 0, 128);
    glMatrixMode(GL_MODELVIEW);
    // Worked with 1024x768: the projection spans x -512..512, and shifting by -384 puts world x 0
    // at window pixel 128, which is (1024 - 768) / 2; world y 0 lands at -384, the top edge.
    glTranslated(-(FieldSize / 2), -(ScreenHeight / 2), 0);
}

std::string EmbeddedUrl(const std::string& name) {
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    // The data and length are only used to test that the name exists; the loaders read the file
    // themselves through the returned name.
    if (!fw::EmbeddedFileData(name, data, length)) fw::Fatal("No file '" + name + "' is embedded in the program");
    return "incbin::" + name;
}

namespace {

[[noreturn]] void CannotDecode(const std::string& name) {
    fw::Fatal("The embedded file '" + name + "' cannot be decoded");
}

}  // namespace

fw::TPixmapPtr LoadEmbeddedPicture(const std::string& name) {
    fw::TPixmapPtr pixmap = fw::LoadPixmap(EmbeddedUrl(name));
    if (!pixmap) CannotDecode(name);
    return pixmap;
}

fw::TSoundPtr LoadEmbeddedSound(const std::string& name, int flags) {
    fw::TSoundPtr sound = fw::LoadSound(EmbeddedUrl(name), flags);
    if (!sound) CannotDecode(name);
    return sound;
}

void MakeTextures() {
    auto make = [](const char* name) { return fw::GLTexFromPixmap(LoadEmbeddedPicture(name), 1); };
    TexLand = make("gfx\\land.png");
    TexSchlange = make("gfx\\Schlange.png");
    TexPartikel = make("gfx\\Partikel.png");
    TexGUI = make("gfx\\GUI.png");
    TexGuiText = make("gfx\\GuiText.png");
    TexLogo = make("gfx\\Logo.png");
}

void ClearScreen() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void CheckGLError(const std::string& /*label*/) { glGetError(); }
