#pragma once
// Framed windows (DRAWWIN, OPENWIN, CLOSEWIN) and the window stack.
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/video.h"

namespace widgets {

enum class FrameStyle : int {
    kBlank = 0,
    kDouble = 1,
    kSingle = 2,
    kDoubleAcross = 3,  // double horizontal lines, single vertical ones
    kDoubleDown = 4,    // single horizontal lines, double vertical ones
    kSolid = 5,
};

// A frame: a style, or a caller's own eight CP437 characters in the order
// top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
struct Frame {
    FrameStyle style = FrameStyle::kBlank;
    std::string own;
    Frame(FrameStyle s) : style(s) {}
    Frame(std::string_view eight) : own(eight) {}
    Frame(const char* eight) : own(eight) {}
};

// The eight characters of a frame (a style outside the list draws blanks).
std::string frame_chars(const Frame& f);

// Where the title sits: left, centre or right of the top or the bottom row.
enum class TitlePlace : int {
    kTopLeft = 1,
    kTopCentre = 2,
    kTopRight = 3,
    kBottomLeft = 4,
    kBottomCentre = 5,
    kBottomRight = 6,
};

// The side a window's shadow falls on.
enum class Shadow : int { kNone = 0, kAboveLeft = 2, kAboveRight = 3, kBelowRight = 4, kBelowLeft = 5 };

// The sound of a window or a message box.
enum class Sound : int {
    kNone = 0,
    kSweep = 1,  // the rising sweep of an exploding window (silent otherwise)
    kTick = 2,
    kBell = 3,
    kLowTone = 4,  // message boxes only: a low tone once the box is drawn
};

struct Window {
    std::string_view title{};
    TitlePlace title_place = TitlePlace::kTopLeft;
    bool reversed_title = false;  // the title in the window's colours swapped
    int top = 1;
    int left = 1;
    int bottom = platform::kRows;
    int right = platform::kCols;
    int attr = 0x07;
    Frame frame = FrameStyle::kSingle;
    Shadow shadow = Shadow::kNone;
    bool explode = false;  // grows from its centre before it is drawn
    Sound sound = Sound::kNone;
};

// Draws a framed, blank-filled window.
void draw_window(const Window& w);

// One saved rectangle of the window stack.
struct SavedWindow {
    int top = 0, left = 0, bottom = 0, right = 0;  // 1-based, inclusive
    std::vector<platform::Cell> cells;             // row by row
    bool sweep = false;                            // opened exploding with the sweep
};

// The window stack, last in first out. A fresh one is empty.
struct WindowStack {
    std::vector<SavedWindow> entries;
};

// Saves what the window and its shadow will cover, then draws it.
void open_window(const Window& w, WindowStack& stack);
// Puts back the last saved rectangle; nothing when the stack is empty.
void close_window(WindowStack& stack);

}  // namespace widgets
