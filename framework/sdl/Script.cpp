// The scripted mode: a program started with the environment variable
// GAME_SCRIPT naming a script file runs on a virtual clock with its input
// taken from the script, so that a run is the same every time.
//
// Script syntax: one command a line; "#" starts a comment; blank lines are
// ignored. F is a frame number: frames are counted by Flip calls from 0, so
// frame 0 runs from program start to the end of the first Flip and frame F
// ends with Flip number F + 1. The events of frame F are delivered at its
// start (at start-up for frame 0, otherwise when the Flip that ends frame
// F - 1 returns) and are seen by the next input query. Events of one frame
// are delivered in the order of the script.
//
//   seed N                     every SeedRnd of the program seeds N instead
//   start MS                   the clock starts at MS (default 0)
//   clock MS                   each Flip advances the clock by MS (default 16)
//   at F key down|up|hit NAME  a key, by its name in the key table (KEY_LEFT)
//                              or its code 1..255; hit is a press and release
//                              within the frame
//   at F mouse X Y             moves the pointer to window pixel (X, Y)
//   at F button N down|up|hit  mouse button N: 1 left, 2 right, 3 middle
//   at F close                 a window close request
//   at F capture FILE.png      saves the picture that the Flip ending frame F
//                              presents; a relative FILE is taken from the
//                              folder the program was started in
//   limit F                    a program still running at the end of frame F
//                              ends with status 3 ("Script limit reached at
//                              frame F" on standard error)
//
// The clock moves only on Flip and SleepMillis, and no wait (Flip(1),
// WaitTimer) takes real time. Real keyboard and mouse input and real close
// requests are ignored. WaitKey takes the next key press of the script,
// whatever its frame; the events it skips over are delivered on the way. A
// WaitKey with no key press left in the script ends the program with status
// 3. Nothing else changes: console output, files and exit status are those
// of a normal run. A malformed line or an unreadable script file is a fatal
// error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Clock.h"
#include "framework/Fatal.h"
#include "framework/KeyCodes.h"
#include "framework/Pixmap.h"
#include "framework/Random.h"
#include "framework/sdl/Internal.h"

namespace fw::internal {

namespace {

enum class EventKind { KeyDown, KeyUp, KeyHit, Mouse, ButtonDown, ButtonUp, ButtonHit, Close };

struct Event {
    int frame = 0;
    EventKind kind = EventKind::Close;
    int a = 0;  // key code, button or x
    int b = 0;  // y
};

struct Capture {
    int frame = 0;
    int line = 0;
    std::string path;
};

struct Script {
    bool active = false;
    std::optional<int32_t> seed;
    int32_t start = 0;
    int32_t step = 16;
    std::optional<int> limit;
    std::vector<Event> events;  // in frame order, script order within a frame
    size_t next = 0;            // the first event not yet delivered
    std::vector<Capture> captures;
};

Script& TheScript() {
    static Script script;
    return script;
}

[[noreturn]] void LineError(int line, const std::string& message) {
    Fatal("Script line " + std::to_string(line) + ": " + message);
}

std::optional<int64_t> ParseInteger(const std::string& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return std::nullopt;
    return std::stoll(text);
}

class LineParser {
public:
    LineParser(int line, const std::string& text) : line_(line) {
        std::istringstream in(text);
        for (std::string word; in >> word;) words_.push_back(word);
    }

    size_t Count() const { return words_.size(); }
    const std::string& Word(size_t i) const { return words_[i]; }

    void Expect(size_t count, const std::string& usage) const {
        if (words_.size() != count) LineError(line_, "expected '" + usage + "'");
    }

    int64_t Integer(size_t i, int64_t low, int64_t high, const std::string& what) const {
        auto value = ParseInteger(words_[i]);
        if (!value || *value < low || *value > high) LineError(line_, "bad " + what + " '" + words_[i] + "'");
        return *value;
    }

    int Frame(size_t i) const { return static_cast<int>(Integer(i, 0, INT32_MAX - 1, "frame number")); }

    int Key(size_t i) const {
        if (auto code = ParseInteger(words_[i])) {
            if (*code >= 1 && *code <= 255) return static_cast<int>(*code);
        } else if (int code = KeyCodeFromName(words_[i])) {
            return code;
        }
        LineError(line_, "unknown key '" + words_[i] + "'");
    }

    // down, up or hit: 0, 1, 2.
    int Action(size_t i) const {
        const std::string& w = words_[i];
        if (w == "down") return 0;
        if (w == "up") return 1;
        if (w == "hit") return 2;
        LineError(line_, "expected down, up or hit, not '" + w + "'");
    }

private:
    int line_;
    std::vector<std::string> words_;
};

std::string ResolveFromStart(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_relative()) p = std::filesystem::path(StartDirectory()) / p;
    return p.string();
}

void ParseAt(Script& s, const LineParser& p, int line, const std::string& text) {
    if (p.Count() < 3) LineError(line, "expected 'at F <event>'");
    Event e;
    e.frame = p.Frame(1);
    const std::string& what = p.Word(2);
    if (what == "key") {
        p.Expect(5, "at F key down|up|hit NAME");
        const EventKind kinds[] = {EventKind::KeyDown, EventKind::KeyUp, EventKind::KeyHit};
        e.kind = kinds[p.Action(3)];
        e.a = p.Key(4);
    } else if (what == "mouse") {
        p.Expect(5, "at F mouse X Y");
        e.kind = EventKind::Mouse;
        e.a = static_cast<int>(p.Integer(3, INT32_MIN, INT32_MAX, "x"));
        e.b = static_cast<int>(p.Integer(4, INT32_MIN, INT32_MAX, "y"));
    } else if (what == "button") {
        p.Expect(5, "at F button N down|up|hit");
        e.a = static_cast<int>(p.Integer(3, 1, 3, "button"));
        const EventKind kinds[] = {EventKind::ButtonDown, EventKind::ButtonUp, EventKind::ButtonHit};
        e.kind = kinds[p.Action(4)];
    } else if (what == "close") {
        p.Expect(3, "at F close");
        e.kind = EventKind::Close;
    } else if (what == "capture") {
        // The file name is the rest of the line, spaces included.
        const size_t pos = text.find("capture");
        std::string file = text.substr(pos + 7);
        file.erase(0, file.find_first_not_of(" \t"));
        file.erase(file.find_last_not_of(" \t\r") + 1);
        if (file.empty()) LineError(line, "expected 'at F capture FILE.png'");
        s.captures.push_back({e.frame, line, ResolveFromStart(file)});
        return;
    } else {
        LineError(line, "unknown event '" + what + "'");
    }
    s.events.push_back(e);
}

void ParseLine(Script& s, int line, std::string text) {
    if (size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    LineParser p(line, text);
    if (p.Count() == 0) return;
    const std::string& command = p.Word(0);
    if (command == "seed") {
        p.Expect(2, "seed N");
        s.seed = static_cast<int32_t>(p.Integer(1, INT32_MIN, INT32_MAX, "seed"));
    } else if (command == "start") {
        p.Expect(2, "start MS");
        s.start = static_cast<int32_t>(p.Integer(1, INT32_MIN, INT32_MAX, "start time"));
    } else if (command == "clock") {
        p.Expect(2, "clock MS");
        s.step = static_cast<int32_t>(p.Integer(1, 0, INT32_MAX, "clock step"));
    } else if (command == "limit") {
        p.Expect(2, "limit F");
        s.limit = p.Frame(1);
    } else if (command == "at") {
        ParseAt(s, p, line, text);
    } else {
        LineError(line, "unknown command '" + command + "'");
    }
}

void Deliver(const Event& e) {
    switch (e.kind) {
        case EventKind::KeyDown: InjectKey(e.a, true); break;
        case EventKind::KeyUp: InjectKey(e.a, false); break;
        case EventKind::KeyHit: InjectKey(e.a, true); InjectKey(e.a, false); break;
        case EventKind::Mouse: InjectMouseMove(e.a, e.b); break;
        case EventKind::ButtonDown: InjectButton(e.a, true); break;
        case EventKind::ButtonUp: InjectButton(e.a, false); break;
        case EventKind::ButtonHit: InjectButton(e.a, true); InjectButton(e.a, false); break;
        case EventKind::Close: InjectCloseRequest(); break;
    }
}

// Delivers every pending event of frames up to and including this one.
void DeliverUpTo(int frame) {
    Script& s = TheScript();
    while (s.next < s.events.size() && s.events[s.next].frame <= frame) Deliver(s.events[s.next++]);
}

[[noreturn]] void StopScript(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", message.c_str());
    ExitProgram(3);
}

}  // namespace

void StartScriptFromEnvironment() {
    const char* name = std::getenv("GAME_SCRIPT");
    if (!name || !*name) return;
    const std::string path = ResolveFromStart(name);
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path)) Fatal("Unable to read script file '" + std::string(name) + "'");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) Fatal("Unable to read script file '" + std::string(name) + "'");
    StartScript(text.str());
}

void StartScript(const std::string& text) {
    Script& s = TheScript();
    s = Script{};
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) ParseLine(s, number, line);
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });

    s.active = true;
    UseVirtualClock(s.start);
    if (s.seed) ForceRandomSeed(*s.seed);
    DeliverUpTo(0);
}

bool ScriptActive() { return TheScript().active; }

void ScriptBeforeSwap(int frame) {
    for (const Capture& c : TheScript().captures) {
        if (c.frame != frame) continue;
        TPixmapPtr picture = ReadBackBuffer();
        if (!picture) LineError(c.line, "no screen to capture at frame " + std::to_string(frame));
        if (!SavePixmapPNG(*picture, c.path)) LineError(c.line, "unable to write '" + c.path + "'");
    }
}

void ScriptAfterSwap(int frame) {
    Script& s = TheScript();
    AdvanceVirtualClock(s.step);
    if (s.limit && frame >= *s.limit) StopScript("Script limit reached at frame " + std::to_string(frame));
    DeliverUpTo(frame + 1);
}

bool ScriptDeliverNextEvent() {
    Script& s = TheScript();
    if (s.next >= s.events.size()) return false;
    Deliver(s.events[s.next++]);
    return true;
}

void ScriptEndedWaitingForKey() { StopScript("Script has no key press left for WaitKey"); }

}  // namespace fw::internal
