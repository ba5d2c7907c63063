// The input state fed by SDL events, in process: events are pushed into
// SDL's queue and read back through the polled queries.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/KeyCodes.h"
#include "framework/sdl/Internal.h"

namespace {

// Starts only SDL's event subsystem, with no window, and clears the framework's key and mouse
// state. The AppTerminate call consumes any close request already pending, since it reports one
// only once. A pushed event is seen by the very next query: the tests never pump the queue
// themselves.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        fw::FlushKeys();
        fw::FlushMouse();
        fw::AppTerminate();
    }
    void TearDown() override { SDL_Quit(); }

    // sym: the key's symbol in the layout in use (0: none given).
    static void Key(SDL_Scancode sc, bool down, bool repeat = false, SDL_Keycode sym = 0) {
        // The event is zero-initialised, so modifiers, window and timestamp are 0. Tests that give
        // no symbol get their codes from the scancode alone.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    // Every button event carries the position 11,12, which MouseButtonsAndPosition reads back
    // through MouseX.
    static void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = 11;
        e.button.y = 12;
        SDL_PushEvent(&e);
    }
};

// Return and keypad Enter share code 13, and Clear and keypad Clear share 12.
TEST_F(Input, ScancodesGiveTheirKeyCodes) {
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_A, 65}, {SDL_SCANCODE_Z, 90}, {SDL_SCANCODE_0, 48}, {SDL_SCANCODE_1, 49},
        {SDL_SCANCODE_9, 57}, {SDL_SCANCODE_F1, 112}, {SDL_SCANCODE_F12, 123}, {SDL_SCANCODE_KP_0, 96},
        {SDL_SCANCODE_KP_1, 97}, {SDL_SCANCODE_KP_9, 105}, {SDL_SCANCODE_KP_MULTIPLY, 106},
        {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_MINUS, 109}, {SDL_SCANCODE_KP_PERIOD, 110},
        {SDL_SCANCODE_KP_DIVIDE, 111}, {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_UP, 38},
        {SDL_SCANCODE_RIGHT, 39}, {SDL_SCANCODE_DOWN, 40}, {SDL_SCANCODE_ESCAPE, 27},
        {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_SPACE, 32},
        {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_INSERT, 45},
        {SDL_SCANCODE_DELETE, 46}, {SDL_SCANCODE_HOME, 36}, {SDL_SCANCODE_END, 35},
        {SDL_SCANCODE_PAGEUP, 33}, {SDL_SCANCODE_PAGEDOWN, 34}, {SDL_SCANCODE_PRINTSCREEN, 44},
        {SDL_SCANCODE_SELECT, 41}, {SDL_SCANCODE_EXECUTE, 43}, {SDL_SCANCODE_CLEAR, 12}, {SDL_SCANCODE_KP_CLEAR, 12},
        {SDL_SCANCODE_GRAVE, 192}, {SDL_SCANCODE_MINUS, 189}, {SDL_SCANCODE_EQUALS, 187},
        {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_BACKSLASH, 220},
        {SDL_SCANCODE_NONUSBACKSLASH, 226}, {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_APOSTROPHE, 222},
        {SDL_SCANCODE_COMMA, 188}, {SDL_SCANCODE_PERIOD, 190}, {SDL_SCANCODE_SLASH, 191},
        {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_RSHIFT, 161}, {SDL_SCANCODE_LCTRL, 162},
        {SDL_SCANCODE_RCTRL, 163}, {SDL_SCANCODE_LALT, 164}, {SDL_SCANCODE_RALT, 165},
        {SDL_SCANCODE_LGUI, 91}, {SDL_SCANCODE_RGUI, 92},
    };
    // Each scancode is pressed, then released, with no symbol. KeyHit reads 1 after the press and
    // 0 after the release, because each KeyHit call uses up the presses it counted.
    for (auto [scancode, code] : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        Key(scancode, true);
        EXPECT_EQ(fw::KeyDown(code), 1);
        EXPECT_EQ(fw::KeyHit(code), 1);
        Key(scancode, false);
        EXPECT_EQ(fw::KeyDown(code), 0);
        EXPECT_EQ(fw::KeyHit(code), 0);
    }
}

TEST_F(Input, EveryKeyOfTheNameTableHasAKey) {
    std::set<int> reachable;
    // After each scancode's press and release, the sweep calls KeyHit on every code from 1 to 255,
    // which also clears them, so the next scancode's sweep sees only its own press. A scancode
    // with no code adds nothing.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        Key(static_cast<SDL_Scancode>(sc), true);
        Key(static_cast<SDL_Scancode>(sc), false);
        for (int code = 1; code < 256; ++code)
            if (fw::KeyHit(code) > 0) reachable.insert(code);
    }
    // Each entry of the name table except KEY_PRINT must be reached by some scancode. The sweep
    // covers only codes 1 to 255, so an entry outside that range would fail here.
    for (const auto& entry : fw::KeyNameTable()) {
        if (entry.code == fw::KEY_PRINT) continue;  // no keyboard of today has it
        EXPECT_TRUE(reachable.count(entry.code)) << entry.name;
    }
}

// Letters and digits are named as the keyboard labels them: the symbol of
// the event decides, not the key's position. Other keys go by position.
TEST_F(Input, LettersAndDigitsFollowTheLayout) {
    // position is the key's scancode, symbol is what the layout gives it, and code is what KeyHit
    // and KeyDown must report for it.
    const struct {
        const char* layout;
        SDL_Scancode position;
        SDL_Keycode symbol;
        int code;
    } cases[] = {
        {"French: Q labelled A", SDL_SCANCODE_Q, SDLK_a, 65},
        {"French: A labelled Q", SDL_SCANCODE_A, SDLK_q, 81},
        {"French: W labelled Z", SDL_SCANCODE_W, SDLK_z, 90},
        {"French: semicolon labelled M", SDL_SCANCODE_SEMICOLON, SDLK_m, 77},
        {"French: M labelled comma", SDL_SCANCODE_M, SDLK_COMMA, 188},
        {"French: 1 labelled & and 1", SDL_SCANCODE_1, SDLK_AMPERSAND, 49},
        {"German: Y labelled Z", SDL_SCANCODE_Y, SDLK_z, 90},
        {"German: Z labelled Y", SDL_SCANCODE_Z, SDLK_y, 89},
        {"German: semicolon labelled o umlaut", SDL_SCANCODE_SEMICOLON, 0xF6, 186},
        {"Russian: F labelled with a Cyrillic letter", SDL_SCANCODE_F, 0x430, 70},
        {"Dvorak: S labelled O", SDL_SCANCODE_S, SDLK_o, 79},
        {"an arrow key", SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
    };
    // Letter symbols decide the code: the French Q position with symbol a gives 65. Other symbols,
    // such as & on the French 1 key, the o umlaut or the Cyrillic letter, leave the position's
    // code: 49, 186 and 70. The comma symbol on the M position gives the comma's 188.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        Key(c.position, true, false, c.symbol);
        EXPECT_EQ(fw::KeyHit(c.code), 1);
        EXPECT_EQ(fw::KeyDown(c.code), 1);
        Key(c.position, false, false, c.symbol);
        EXPECT_EQ(fw::KeyDown(c.code), 0);
        // The key's position names no other key.
        for (int code = 1; code < 256; ++code) EXPECT_EQ(fw::KeyHit(code), 0) << code;
    }
}

// A key is released as what it was pressed as, even when the layout changed
// in between and its release carries another symbol.
TEST_F(Input, AKeyReleasedAfterALayoutChangeDoesNotStayHeld) {
    Key(SDL_SCANCODE_Z, true, false, SDLK_z);
    EXPECT_EQ(fw::KeyDown(90), 1);
    // The release carries y, yet it must clear 90 and never show 89, neither held nor hit.
    Key(SDL_SCANCODE_Z, false, false, SDLK_y);
    EXPECT_EQ(fw::KeyDown(90), 0);
    EXPECT_EQ(fw::KeyDown(89), 0);
    EXPECT_EQ(fw::KeyHit(89), 0);
    // The next press takes the new layout's letter.
    Key(SDL_SCANCODE_Z, true, false, SDLK_y);
    EXPECT_EQ(fw::KeyDown(89), 1);
    EXPECT_EQ(fw::KeyDown(90), 0);
    Key(SDL_SCANCODE_Z, false, false, SDLK_z);
    EXPECT_EQ(fw::KeyDown(89), 0);
}

// Keys that share one code: the code is down while any of them is held, and
// a press of a code another key already holds is no new hit.
TEST_F(Input, ACodeSharedByTwoKeysStaysDownWhileEitherIsHeld) {
    enum What { kPress, kRelease, kFlush };
    // down and hits are read after each step. Since every KeyHit call uses up its count, hits is
    // the number of new presses made by that step alone.
    struct Step {
        What what;
        SDL_Scancode key;
        SDL_Keycode symbol;
        int down;  // KeyDown of the shared code after the step
        int hits;  // KeyHit of the shared code after the step
    };
    constexpr SDL_Scancode kReturn = SDL_SCANCODE_RETURN, kPadEnter = SDL_SCANCODE_KP_ENTER;
    // In every case, the shared code goes down with one hit on the first press, gets no hit from
    // the second key's press, and goes up only when its last holder is released.
    const struct {
        const char* name;
        int code;
        std::vector<Step> steps;
    } cases[] = {
        {"Return released first", 13,
         {{kPress, kReturn, SDLK_RETURN, 1, 1}, {kPress, kPadEnter, SDLK_KP_ENTER, 1, 0},
          {kRelease, kReturn, SDLK_RETURN, 1, 0}, {kRelease, kPadEnter, SDLK_KP_ENTER, 0, 0}}},
        {"keypad Enter released first", 13,
         {{kPress, kPadEnter, SDLK_KP_ENTER, 1, 1}, {kPress, kReturn, SDLK_RETURN, 1, 0},
          {kRelease, kPadEnter, SDLK_KP_ENTER, 1, 0}, {kRelease, kReturn, SDLK_RETURN, 0, 0}}},
        {"pressed again while the other is held, then alone", 13,
         {{kPress, kReturn, SDLK_RETURN, 1, 1}, {kPress, kPadEnter, SDLK_KP_ENTER, 1, 0},
          {kRelease, kReturn, SDLK_RETURN, 1, 0}, {kPress, kReturn, SDLK_RETURN, 1, 0},
          {kRelease, kReturn, SDLK_RETURN, 1, 0}, {kRelease, kPadEnter, SDLK_KP_ENTER, 0, 0},
          {kPress, kReturn, SDLK_RETURN, 1, 1}, {kRelease, kReturn, SDLK_RETURN, 0, 0}}},
        // French: the key beside N gives a comma, the comma's own position a
        // semicolon, which goes by position: both are the comma's code.
        {"two punctuation keys of one layout", 188,
         {{kPress, SDL_SCANCODE_M, SDLK_COMMA, 1, 1}, {kPress, SDL_SCANCODE_COMMA, SDLK_SEMICOLON, 1, 0},
          {kRelease, SDL_SCANCODE_M, SDLK_COMMA, 1, 0}, {kRelease, SDL_SCANCODE_COMMA, SDLK_SEMICOLON, 0, 0}}},
        // The held key's release names no code after a flush; the other key
        // pressed since still holds it.
        {"a flush while one is held", 13,
         {{kPress, kReturn, SDLK_RETURN, 1, 1}, {kFlush, kReturn, 0, 0, 0},
          {kPress, kPadEnter, SDLK_KP_ENTER, 1, 1}, {kRelease, kReturn, SDLK_RETURN, 1, 0},
          {kRelease, kPadEnter, SDLK_KP_ENTER, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(i);
            // A kFlush step does not read its key and symbol fields. After a flush, Return's
            // release names nothing, while keypad Enter, pressed after the flush, counts as a new
            // press and holds 13 until its own release.
            if (step.what == kFlush)
                fw::FlushKeys();
            else
                Key(step.key, step.what == kPress, false, step.symbol);
            EXPECT_EQ(fw::KeyDown(c.code), step.down);
            EXPECT_EQ(fw::KeyHit(c.code), step.hits);
        }
    }
}

// Two real presses with two repeats and a release between them: KeyHit gives 2 because repeats are
// not counted, and the second call gives 0 because the first used them up. X is still down after
// its last press.
TEST_F(Input, KeyHitCountsPressesSinceItsLastCallAndRepeatsAreNoPresses) {
    Key(SDL_SCANCODE_X, true);
    Key(SDL_SCANCODE_X, true, true);
    Key(SDL_SCANCODE_X, true, true);
    Key(SDL_SCANCODE_X, false);
    Key(SDL_SCANCODE_X, true);
    EXPECT_EQ(fw::KeyHit(88), 2);
    EXPECT_EQ(fw::KeyHit(88), 0);
    EXPECT_EQ(fw::KeyDown(88), 1);
    // FlushKeys forgets presses and held keys.
    Key(SDL_SCANCODE_Y, true);
    // When the flush comes, Y's press is pending and X is held; both are gone after it.
    fw::FlushKeys();
    EXPECT_EQ(fw::KeyHit(89), 0);
    EXPECT_EQ(fw::KeyDown(88), 0);
}

// Shift, Ctrl and Alt each have a generic code, 16, 17 and 18, held while either side is down.
// Pressing the second side while the first holds the code is no new hit, so the two presses give
// one hit. The right side pressed alone later gives a fresh hit, and each case ends with both
// sides released for the next case.
TEST_F(Input, GenericModifierStaysDownWhileEitherSideIs) {
    const struct {
        SDL_Scancode left, right;
        int generic;
    } cases[] = {
        {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generic);
        Key(c.left, true);
        Key(c.right, true);
        EXPECT_EQ(fw::KeyHit(c.generic), 1);
        Key(c.left, false);
        EXPECT_EQ(fw::KeyDown(c.generic), 1);
        Key(c.right, false);
        EXPECT_EQ(fw::KeyDown(c.generic), 0);
        Key(c.right, true);
        EXPECT_EQ(fw::KeyHit(c.generic), 1);
        Key(c.right, false);
    }
}

TEST_F(Input, CodesOutsideTheTableAreNeverDownOrHit) {
    // Injects codes that no key or button has: key codes 0, 256 and -3, and buttons 4 and 0.
    fw::internal::InjectKey(0, true);
    fw::internal::InjectKey(256, true);
    fw::internal::InjectKey(-3, true);
    fw::internal::InjectButton(4, true);
    fw::internal::InjectButton(0, true);
    // Every query with a code outside the table, down to INT32_MIN, must report 0, for keys and
    // buttons alike.
    for (int code : {0, -1, 256, 1000, INT32_MIN}) {
        EXPECT_EQ(fw::KeyHit(code), 0) << code;
        EXPECT_EQ(fw::KeyDown(code), 0) << code;
        EXPECT_EQ(fw::MouseHit(code), 0) << code;
        EXPECT_EQ(fw::MouseDown(code), 0) << code;
    }
    // Button 4 was injected, yet it is never reported as hit.
    EXPECT_EQ(fw::MouseHit(4), 0);
}

TEST_F(Input, MouseButtonsAndPosition) {
    // SDL numbers the middle button 2 and the right one 3.
    const std::pair<Uint8, int> cases[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 3}};
    // The numbering swaps two of SDL's buttons: SDL's right button is 2 here and its middle button
    // is 3. Press, release, press gives MouseHit 2, then 0 on the next call, and FlushMouse
    // releases the held button.
    for (auto [sdl, ours] : cases) {
        SCOPED_TRACE(ours);
        Button(sdl, true);
        EXPECT_EQ(fw::MouseDown(ours), 1);
        Button(sdl, false);
        Button(sdl, true);
        EXPECT_EQ(fw::MouseHit(ours), 2);
        EXPECT_EQ(fw::MouseHit(ours), 0);
        fw::FlushMouse();
        EXPECT_EQ(fw::MouseDown(ours), 0);
    }
    // The button events carried x 11, so button events move the position too, not only motion
    // events.
    EXPECT_EQ(fw::MouseX(), 11);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = 17;
    // A motion event sets both coordinates.
    SDL_PushEvent(&e);
    EXPECT_EQ(fw::MouseX(), 300);
    EXPECT_EQ(fw::MouseY(), 17);
}

TEST_F(Input, AppTerminateIsTrueOnceAfterACloseRequest) {
    EXPECT_FALSE(fw::AppTerminate());
    // Closing the last window brings both events; they are one request.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // Two pushed events give only one true result; the second call finds no request left.
    EXPECT_TRUE(fw::AppTerminate());
    EXPECT_FALSE(fw::AppTerminate());
}

TEST_F(Input, WaitKeyTakesAPressMadeAfterTheCallAndUsesItUp) {
    // A press made before WaitKey is called must stay pending and must not be taken by the wait.
    Key(SDL_SCANCODE_A, true);  // before the call: stays a pending press
    // B is pushed from another thread 50 ms into the wait; SDL_PushEvent may be called from any
    // thread.
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Key(SDL_SCANCODE_B, true);
    });
    // WaitKey returns B's code 66, not the 65 of the A press that was pending before the call.
    const int code = fw::WaitKey();
    // Joined before the checks, so the push of B has finished.
    later.join();
    EXPECT_EQ(code, 66);
    // WaitKey used up B's press, so KeyHit reports 0 while KeyDown still sees the key held. A's
    // press was left for KeyHit.
    EXPECT_EQ(fw::KeyHit(66), 0);
    EXPECT_EQ(fw::KeyDown(66), 1);
    EXPECT_EQ(fw::KeyHit(65), 1);
}

}  // namespace
