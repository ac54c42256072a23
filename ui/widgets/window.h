#pragma once
// Framed windows and the window stack.
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/video.h"

namespace platform {

// A frame: a style number 0-5 (0 blanks, 1 double, 2 single, 3 double
// horizontal and single vertical, 4 single horizontal and double vertical,
// 5 solid), or a caller's own eight CP437 characters in the order top-left,
// top, top-right, right, bottom-right, bottom, bottom-left, left.
struct Frame {
    int style = 0;
    std::string own;
    Frame(int s) : style(s) {}
    Frame(std::string_view eight) : own(eight) {}
    Frame(const char* eight) : own(eight) {}
};

// The eight characters of a frame (an unknown style draws blanks).
std::string frame_chars(const Frame& f);

// Draws a framed, blank-filled window. A negative position puts the title in
// reversed colours; positions 1-3 are left, centre, right on the top row, 4-6
// the same on the bottom row. A negative shadow explodes the window from its
// centre; the shadow's absolute value 2-5 puts it above-left, above-right,
// below-right or below-left. Sound 1 plays the rising sweep of an exploding
// window, 2 a tick, 3 the bell.
void DRAWWIN(std::string_view title, int position, int top, int left, int bottom, int right,
             int attr, const Frame& frame, int shadow, int sound);

// One saved rectangle of the window stack.
struct SavedWindow {
    int top = 0, left = 0, bottom = 0, right = 0;  // 1-based, inclusive
    std::vector<Cell> cells;                       // row by row
    bool sweep = false;                            // opened exploding with sound 1
};

// The window stack, last in first out. A fresh one is empty.
struct WinStack {
    std::vector<SavedWindow> entries;
};

// Saves what the window and its shadow will cover, then draws it.
void OPENWIN(std::string_view title, int position, int top, int left, int bottom, int right,
             int attr, const Frame& frame, int shadow, int sound, WinStack& stack);
// Puts back the last saved rectangle; nothing when the stack is empty.
void CLOSEWIN(WinStack& stack);

}  // namespace platform
