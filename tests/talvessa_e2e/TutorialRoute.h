// Plays the Tutorial pack with the game's own classes, frame by frame, and
// records the arrow keys it held as a script for the scripted mode. Running
// the real program with that script replays the same game, so end-to-end
// tests and frame captures need no hand-written key timings.
#pragma once
#include <string>
#include <vector>

struct TutorialRoute {
    // "at F key down|up NAME" lines, in frame order.
    std::vector<std::string> keyLines;
    // The frame in which each map is first drawn (map 0 at frame 0).
    std::vector<int> mapStartFrames;
    // The frame in which the exit of the last map was reached; the win screen
    // shows from the next frame on.
    int lastFrame = -1;
    // Why planning failed; empty on success.
    std::string error;
};

// Plans from the data in talvessaDir (the program's folder). Runs in the
// calling process and leaves the game's global state behind: call it once.
TutorialRoute PlanTutorialRoute(const std::string& talvessaDir);
