// audio_disk_player <sound file> <volume> <rate> <max ms>: plays one
// sound through the framework's audio module until it ends (or max ms pass)
// and returns from main, so that the exit closes the device. The end-to-end
// tests run it on SDL's disk driver and read what the device was given.
#include "framework/Audio.h"
#include "framework/Clock.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: audio_disk_player <sound file> <volume> <rate> <max ms>\n");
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
    const int32_t end = fw::MillisecondClock() + std::atoi(argv[4]);
    while (channel->Playing() && fw::ClockBefore(fw::MillisecondClock(), end)) fw::SleepMillis(1);
    return 0;
}
