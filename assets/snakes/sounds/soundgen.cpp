// snakes_soundgen <folder>: synthesises snakes' sounds and writes them as
// Music.ogg, Drip.ogg and Ouch.ogg into the folder.
#include "Synth.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: snakes_soundgen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Output {
        const char* name;
        soundgen::Buffer (*make)();
    };
    const Output outputs[] = {
        {"Music.ogg", soundgen::MakeMusic}, {"Drip.ogg", soundgen::MakeDrip}, {"Ouch.ogg", soundgen::MakeOuch}};
    for (const Output& output : outputs) {
        const std::string path = folder + "/" + output.name;
        if (!soundgen::WriteOggVorbis(output.make(), path)) {
            std::fprintf(stderr, "snakes_soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
