// Key codes: the Windows virtual-key numbers that the games use, and the
// name table of the keys ("KEY_LEFT" -> 37). Left and right modifier keys
// have codes of their own.
#pragma once
#include <string>
#include <vector>

namespace fw {

constexpr int KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_CLEAR = 12, KEY_RETURN = 13, KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_PAGEUP = 33, KEY_PAGEDOWN = 34, KEY_END = 35, KEY_HOME = 36;
constexpr int KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40;
constexpr int KEY_SELECT = 41, KEY_PRINT = 42, KEY_EXECUTE = 43, KEY_SCREEN = 44, KEY_INSERT = 45, KEY_DELETE = 46;
constexpr int KEY_0 = 48, KEY_A = 65, KEY_NUM0 = 96, KEY_F1 = 112;
constexpr int KEY_LSHIFT = 160, KEY_RSHIFT = 161, KEY_LCONTROL = 162, KEY_RCONTROL = 163, KEY_LALT = 164, KEY_RALT = 165;
constexpr int KEY_LSYS = 91, KEY_RSYS = 92;

constexpr int MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 3;

struct KeyNameEntry {
    const char* name;
    int code;
};
// The 103 names of the key table, in table order.
const std::vector<KeyNameEntry>& KeyNameTable();
// Exact name lookup in table order; 0 when the name is not in the table.
int KeyCodeFromName(const std::string& name);

}  // namespace fw
