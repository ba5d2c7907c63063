// Polled keyboard and mouse. SDL events (or the script) feed our own state
// arrays; the queries read only those. SDL's keyboard-state array is never
// read: it does not see injected events.
#include "framework/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "framework/Graphics.h"
#include "framework/KeyCodes.h"
#include "framework/sdl/Internal.h"

namespace fw {

namespace {

constexpr int kKeyCount = 256;
constexpr int kButtonCount = 3;

struct InputState {
    std::array<bool, kKeyCount> keyDown{};
    std::array<int, kKeyCount> keyHits{};
    std::array<bool, kButtonCount + 1> buttonDown{};
    std::array<int, kButtonCount + 1> buttonHits{};
    // Per key position, the code its press put down (0: not held).
    std::array<int, SDL_NUM_SCANCODES> codeAtPress{};
    int mouseX = 0;
    int mouseY = 0;
    bool closeRequested = false;
    // While WaitKey waits: the first key pressed since it began (0: none yet).
    bool waitingForKey = false;
    int waitedKey = 0;
    int waitedGeneric = 0;  // the generic modifier code that the same press put down
};

InputState& State() {
    static InputState state;
    return state;
}

bool ValidKey(int code) { return code >= 1 && code < kKeyCount; }
bool ValidButton(int button) { return button >= 1 && button <= kButtonCount; }

// SDL scancodes (the physical key, independent of the layout) to our key codes.
int KeyCodeFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 65 + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 49 + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 97 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
        case SDL_SCANCODE_0: return 48;
        case SDL_SCANCODE_KP_0: return 96;
        case SDL_SCANCODE_KP_MULTIPLY: return 106;
        case SDL_SCANCODE_KP_PLUS: return 107;
        case SDL_SCANCODE_KP_MINUS: return 109;
        case SDL_SCANCODE_KP_PERIOD: return 110;
        case SDL_SCANCODE_KP_DIVIDE: return 111;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KEY_RETURN;
        case SDL_SCANCODE_ESCAPE: return KEY_ESCAPE;
        case SDL_SCANCODE_BACKSPACE: return KEY_BACKSPACE;
        case SDL_SCANCODE_TAB: return KEY_TAB;
        case SDL_SCANCODE_SPACE: return KEY_SPACE;
        case SDL_SCANCODE_LEFT: return KEY_LEFT;
        case SDL_SCANCODE_UP: return KEY_UP;
        case SDL_SCANCODE_RIGHT: return KEY_RIGHT;
        case SDL_SCANCODE_DOWN: return KEY_DOWN;
        case SDL_SCANCODE_INSERT: return KEY_INSERT;
        case SDL_SCANCODE_DELETE: return KEY_DELETE;
        case SDL_SCANCODE_HOME: return KEY_HOME;
        case SDL_SCANCODE_END: return KEY_END;
        case SDL_SCANCODE_PAGEUP: return KEY_PAGEUP;
        case SDL_SCANCODE_PAGEDOWN: return KEY_PAGEDOWN;
        // Print Screen is the "snapshot" key, not the old Print key (42),
        // which today's keyboards lack.
        case SDL_SCANCODE_PRINTSCREEN: return KEY_SCREEN;
        case SDL_SCANCODE_SELECT: return KEY_SELECT;
        case SDL_SCANCODE_EXECUTE: return KEY_EXECUTE;
        case SDL_SCANCODE_CLEAR:
        case SDL_SCANCODE_KP_CLEAR: return KEY_CLEAR;
        case SDL_SCANCODE_GRAVE: return 192;
        case SDL_SCANCODE_MINUS: return 189;
        case SDL_SCANCODE_EQUALS: return 187;
        case SDL_SCANCODE_LEFTBRACKET: return 219;
        case SDL_SCANCODE_RIGHTBRACKET: return 221;
        case SDL_SCANCODE_BACKSLASH: return 220;
        case SDL_SCANCODE_NONUSBACKSLASH: return 226;
        case SDL_SCANCODE_SEMICOLON: return 186;
        case SDL_SCANCODE_APOSTROPHE: return 222;
        case SDL_SCANCODE_COMMA: return 188;
        case SDL_SCANCODE_PERIOD: return 190;
        case SDL_SCANCODE_SLASH: return 191;
        case SDL_SCANCODE_LSHIFT: return KEY_LSHIFT;
        case SDL_SCANCODE_RSHIFT: return KEY_RSHIFT;
        case SDL_SCANCODE_LCTRL: return KEY_LCONTROL;
        case SDL_SCANCODE_RCTRL: return KEY_RCONTROL;
        case SDL_SCANCODE_LALT: return KEY_LALT;
        case SDL_SCANCODE_RALT: return KEY_RALT;
        case SDL_SCANCODE_LGUI: return KEY_LSYS;
        case SDL_SCANCODE_RGUI: return KEY_RSYS;
        default: return 0;
    }
}

// The code of a key as its label names it: letters and digits follow the
// keyboard layout (the key's symbol), as the key codes of the games do, so
// that "KEY_Z" is the key labelled Z on any layout. A letter position whose
// key gives a punctuation mark in this layout (the comma beside N on French
// keyboards) is that mark's key, not the letter's. Every other key goes by
// its position.
int KeyCodeOfEvent(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + (sym - SDLK_0);
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z && sym > 0 && sym < 128) {
        switch (sym) {
            case SDLK_COMMA: return 188;
            case SDLK_PERIOD: return 190;
            case SDLK_SEMICOLON: return 186;
            case SDLK_SLASH: return 191;
            case SDLK_MINUS: return 189;
            case SDLK_EQUALS: return 187;
            case SDLK_LEFTBRACKET: return 219;
            case SDLK_RIGHTBRACKET: return 221;
            case SDLK_QUOTE: return 222;
            case SDLK_BACKQUOTE: return 192;
            default: return 0;
        }
    }
    return KeyCodeFromScancode(key.scancode);
}

// SDL numbers the middle button 2 and the right one 3; ours are the other way round.
int ButtonFromSDL(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MOUSE_LEFT;
        case SDL_BUTTON_RIGHT: return MOUSE_RIGHT;
        case SDL_BUTTON_MIDDLE: return MOUSE_MIDDLE;
        default: return 0;
    }
}

// True when this was a press (the key was up).
bool SetKey(int code, bool down) {
    InputState& s = State();
    const bool pressed = down && !s.keyDown[code];
    if (pressed) ++s.keyHits[code];
    s.keyDown[code] = down;
    return pressed;
}

// The generic Shift, Control and Alt codes stay down while either side is.
int GenericModifier(int code) {
    switch (code) {
        case KEY_LSHIFT: case KEY_RSHIFT: return 16;
        case KEY_LCONTROL: case KEY_RCONTROL: return 17;
        case KEY_LALT: case KEY_RALT: return 18;
        default: return 0;
    }
}

bool AnyKeyHolds(int code) {
    const auto& held = State().codeAtPress;
    return std::find(held.begin(), held.end(), code) != held.end();
}

// A key is released under the code it was pressed as: the layout, and so its
// symbol, may have changed while it was held.
// Keys can share a code (Return and keypad Enter; on some layouts two
// punctuation keys): the code is down while any of them is held. A hit is
// the code going from up to down, so pressing one of them while another is
// held is no new hit (nor a key for WaitKey).
void HandleKey(const SDL_Keysym& key, bool down) {
    const size_t position = static_cast<size_t>(key.scancode);
    if (position >= State().codeAtPress.size()) return;
    int& pressedAs = State().codeAtPress[position];
    const int code = down || !pressedAs ? KeyCodeOfEvent(key) : pressedAs;
    pressedAs = down ? code : 0;
    if (!code || (!down && AnyKeyHolds(code))) return;
    internal::InjectKey(code, down);
}

void HandleEvent(const SDL_Event& e, bool scripted) {
    switch (e.type) {
        case SDL_QUIT:
            if (!scripted) internal::InjectCloseRequest();
            break;
        case SDL_WINDOWEVENT:
            if (!scripted && e.window.event == SDL_WINDOWEVENT_CLOSE) internal::InjectCloseRequest();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key's repeats are no new presses.
            if (scripted || e.key.repeat) break;
            HandleKey(e.key.keysym, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (!scripted) internal::InjectMouseMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (scripted) break;
            internal::InjectMouseMove(e.button.x, e.button.y);
            internal::InjectButton(ButtonFromSDL(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        default:
            break;
    }
}

int TakeHits(int& hits) {
    const int n = hits;
    hits = 0;
    return n;
}

}  // namespace

namespace internal {

void InjectKey(int code, bool down) {
    if (!ValidKey(code)) return;
    InputState& s = State();
    const bool pressed = SetKey(code, down);
    bool genericPressed = false;
    const int generic = GenericModifier(code);
    if (generic) {
        const int left = generic == 16 ? KEY_LSHIFT : generic == 17 ? KEY_LCONTROL : KEY_LALT;
        genericPressed = SetKey(generic, s.keyDown[left] || s.keyDown[left + 1]);
    }
    if (pressed && s.waitingForKey && s.waitedKey == 0) {
        s.waitedKey = code;
        s.waitedGeneric = genericPressed ? generic : 0;
    }
}

void InjectMouseMove(int x, int y) {
    State().mouseX = x;
    State().mouseY = y;
}

void InjectButton(int button, bool down) {
    if (!ValidButton(button)) return;
    InputState& s = State();
    if (down && !s.buttonDown[button]) ++s.buttonHits[button];
    s.buttonDown[button] = down;
}

void InjectCloseRequest() { State().closeRequested = true; }

}  // namespace internal

void PollSystem() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    const bool scripted = internal::ScriptActive();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, scripted);
}

bool AppTerminate() {
    PollSystem();
    const bool requested = State().closeRequested;
    State().closeRequested = false;
    return requested;
}

int KeyHit(int key) {
    PollSystem();
    return ValidKey(key) ? TakeHits(State().keyHits[key]) : 0;
}

int KeyDown(int key) {
    PollSystem();
    return ValidKey(key) && State().keyDown[key] ? 1 : 0;
}

// The pointer is kept in window pixels and read in the screen's own
// coordinates, which differ where a full screen scales the picture.
int MouseX() {
    PollSystem();
    int x = State().mouseX, y = State().mouseY;
    internal::WindowToScreen(x, y);
    return x;
}

int MouseY() {
    PollSystem();
    int x = State().mouseX, y = State().mouseY;
    internal::WindowToScreen(x, y);
    return y;
}

int MouseHit(int button) {
    PollSystem();
    return ValidButton(button) ? TakeHits(State().buttonHits[button]) : 0;
}

int MouseDown(int button) {
    PollSystem();
    return ValidButton(button) && State().buttonDown[button] ? 1 : 0;
}

void FlushKeys() {
    PollSystem();
    State().keyDown.fill(false);
    State().keyHits.fill(0);
    State().codeAtPress.fill(0);
}

void FlushMouse() {
    PollSystem();
    State().buttonDown.fill(false);
    State().buttonHits.fill(0);
}

int WaitKey() {
    InputState& s = State();
    PollSystem();
    s.waitingForKey = true;
    s.waitedKey = 0;
    // Only a press made after the call counts. The script gives its next
    // press at once, whatever its frame; a real wait pumps until one comes.
    while (s.waitedKey == 0) {
        if (internal::ScriptActive()) {
            if (!internal::ScriptDeliverNextEvent()) {
                s.waitingForKey = false;
                internal::ScriptEndedWaitingForKey();
            }
        } else {
            SDL_Delay(5);
            PollSystem();
        }
    }
    s.waitingForKey = false;
    // The press is used up here, so a later KeyHit does not see it again.
    const int code = s.waitedKey;
    if (s.keyHits[code] > 0) --s.keyHits[code];
    if (s.waitedGeneric && s.keyHits[s.waitedGeneric] > 0) --s.keyHits[s.waitedGeneric];
    return code;
}

}  // namespace fw
