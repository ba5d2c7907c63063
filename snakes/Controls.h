// A human player's controls in one table: a row per action with its key in
// Config.ini, its line in the title menu's controls panel, the player's field
// that holds its key code and what the held key makes the snake do. The key
// reading, the player's update, the panel, the fuzz target and the tests all
// walk this table.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "Players.h"
#include "Snake.h"

struct Control {
    const char* key;                  // its key in the player's Config.ini section
    const char* label;                // the panel's text; the key name follows it
    int TMenschlicherSpieler::*code;  // the player's field with the key code
    int (TSnake::*act)();             // called while the key is held
    bool turn;                        // a turn; otherwise the start of an action
};

// In the order of Config.ini and of the controls panel.
inline constexpr std::array<Control, std::tuple_size_v<ControlKeys>> kControls{{
    {"Left", "Drehung Links:", &TMenschlicherSpieler::KLeft, &TSnake::MOVE_Left, true},
    {"Right", "Drehung Rechts:", &TMenschlicherSpieler::KRight, &TSnake::MOVE_Right, true},
    {"Choke", "Spucken::", &TMenschlicherSpieler::KChoke, &TSnake::Choke, false},
    {"TailHit", "Schwanzschlag:", &TMenschlicherSpieler::KTailHit, &TSnake::SchwanzHieb, false},
    {"BiteAttack", "Bei\xdf" "en:", &TMenschlicherSpieler::KBiteAttack, &TSnake::Attack, false},
}};

consteval const Control* ControlOf(std::string_view key) {
    for (const Control& c : kControls)
        if (key == c.key) return &c;
    throw "no control has this key";
}

// The order in which the player's update looks at the held keys: every
// action start is asked for, the bite first (the first that starts an action
// blocks the rest); then the turns, of which only the first held one turns.
inline constexpr std::array<const Control*, kControls.size()> kUpdateOrder{
    ControlOf("BiteAttack"), ControlOf("Choke"), ControlOf("TailHit"), ControlOf("Left"), ControlOf("Right")};

consteval bool EveryControlOnce() {
    for (const Control& c : kControls) {
        int seen = 0;
        for (const Control* u : kUpdateOrder) seen += u == &c;
        if (seen != 1) return false;
    }
    return true;
}
static_assert(EveryControlOnce(), "the update must look at every control exactly once");

// The Config.ini section of human player i (from 0): "Control_Player0", ...
inline std::string ControlSection(int i) { return "Control_Player" + std::to_string(i); }
