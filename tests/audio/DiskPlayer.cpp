// audio_disk_player <sound file> <volume> <rate>: plays one sound through
// the framework's audio module until it ends and returns from main, so that
// the exit closes the device. The end-to-end tests run it on SDL's disk
// driver and read what the device was given; their time limit ends a run
// that hangs.
#include "framework/Audio.h"
#include "framework/Clock.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: audio_disk_player <sound file> <volume> <rate>\n");
        return 2;
    }
    fw::TSoundPtr sound = fw::LoadSound(argv[1]);
    if (!sound) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 3;
    }
    fw::TChannelPtr channel = sound->Play();
    channel->SetVolume(std::strtof(argv[2], nullptr));
    channel->SetRate(std::strtof(argv[3], nullptr));
    while (channel->Playing()) fw::SleepMillis(1);
    return 0;
}
