/*
 * Declares the generated byte arrays for the game's nine pictures and sounds, and registers each
 * one with its length under the backslash path the game uses to open it. Per the header, each name
 * then opens as "incbin::" plus that name, so RegisterSnakesFiles must run before the game loads
 * any of them.
 */
#include "SnakesFiles.h"

#include <cstddef>

#include "framework/Embedded.h"

// The bytes, generated from the files in the build tree.
#define SNAKES_FILE(symbol)                           \
    namespace fw_embedded {                           \
    extern const unsigned char symbol[];              \
    extern const std::size_t symbol##_size;           \
    }
// Each use declares two names in fw_embedded: an unsized byte array called symbol and its length
// called symbol_size. RegisterSnakesFiles passes both to fw::EmbeddedFileAdd.
SNAKES_FILE(snakes_gfx_land)
SNAKES_FILE(snakes_gfx_Schlange)
SNAKES_FILE(snakes_gfx_Partikel)
SNAKES_FILE(snakes_gfx_GUI)
SNAKES_FILE(snakes_gfx_GuiText)
SNAKES_FILE(snakes_gfx_Logo)
SNAKES_FILE(snakes_sound_Music)
SNAKES_FILE(snakes_sound_Drip)
SNAKES_FILE(snakes_sound_Ouch)
#undef SNAKES_FILE

void RegisterSnakesFiles() {
    using namespace fw_embedded;
    // Names exactly as the game opens them; the order is the game's own.
    fw::EmbeddedFileAdd("gfx\\land.png", snakes_gfx_land, snakes_gfx_land_size);
    fw::EmbeddedFileAdd("gfx\\Schlange.png", snakes_gfx_Schlange, snakes_gfx_Schlange_size);
    fw::EmbeddedFileAdd("gfx\\Partikel.png", snakes_gfx_Partikel, snakes_gfx_Partikel_size);
    fw::EmbeddedFileAdd("gfx\\GUI.png", snakes_gfx_GUI, snakes_gfx_GUI_size);
    fw::EmbeddedFileAdd("Sounds\\Music.ogg", snakes_sound_Music, snakes_sound_Music_size);
    fw::EmbeddedFileAdd("Sounds\\Drip.ogg", snakes_sound_Drip, snakes_sound_Drip_size);
    fw::EmbeddedFileAdd("Sounds\\Ouch.ogg", snakes_sound_Ouch, snakes_sound_Ouch_size);
    fw::EmbeddedFileAdd("gfx\\GuiText.png", snakes_gfx_GuiText, snakes_gfx_GuiText_size);
    fw::EmbeddedFileAdd("gfx\\Logo.png", snakes_gfx_Logo, snakes_gfx_Logo_size);
}
