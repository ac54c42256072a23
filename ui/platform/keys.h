#pragma once
// Toolkit key codes and the PC key strings they come from. A plain key is its
// character code; an extended key is minus its scan code. A key string is one
// CP437 character for a plain key, or character 0 followed by the scan code.
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kShiftTab = -15;
inline constexpr int kF1 = -59;
inline constexpr int kF2 = -60;
inline constexpr int kF3 = -61;
inline constexpr int kF4 = -62;
inline constexpr int kF5 = -63;
inline constexpr int kF6 = -64;
inline constexpr int kF7 = -65;
inline constexpr int kF8 = -66;
inline constexpr int kF9 = -67;
inline constexpr int kF10 = -68;
inline constexpr int kHome = -71;
inline constexpr int kUp = -72;
inline constexpr int kPgUp = -73;
inline constexpr int kLeft = -75;
inline constexpr int kRight = -77;
inline constexpr int kEnd = -79;
inline constexpr int kDown = -80;
inline constexpr int kPgDn = -81;
inline constexpr int kIns = -82;
inline constexpr int kDel = -83;
inline constexpr int kCtrlLeft = -115;
inline constexpr int kCtrlRight = -116;
inline constexpr int kCtrlEnd = -117;
inline constexpr int kCtrlPgDn = -118;
inline constexpr int kCtrlHome = -119;
inline constexpr int kCtrlPgUp = -132;

// Toolkit code of a key string: 0 for an empty string.
int key_code(std::string_view key);
// Key string of a toolkit code (negative = extended).
std::string key_string(int code);
// The extended key the PC gives for Alt with a letter or digit, or "" when the
// character has no Alt code (the plain character is used then).
std::string alt_key_string(char c);
// The letter or digit of an Alt key scan code, or 0.
char alt_scan_letter(int scan);

}  // namespace platform
