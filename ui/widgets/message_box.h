#pragma once
#include <cstdint>
#include <string>

namespace ui {

// Box kinds of INFORM.
enum InformKind : int {
    kInformMessage = 0,    // no buttons, returns at once and leaves the box
    kInformNote = 1,       // Ok
    kInformCaution = 2,    // Ok / Cancel
    kInformWarning = 3,    // Continue / Stop
    kInformAttention = 4,  // Yes / No
};

// Shows a framed message box (markup: character 254 ends the title, "~" breaks
// a line, "|" switches highlighting) and returns -1 for the first button,
// Enter or its hot letter, 0 for the second button, Esc or its hot letter, and
// 0 at once for kind 0. Row, column and width are clamped in place; a mouse
// flag of 99 resets the mouse driver first and receives its answer. Sound 0-3
// goes to the window, 4 gives a low tone after drawing. The screen is restored
// before returning (kinds 1-4).
int INFORM(int& row, int& column, int& width, int kind, std::int16_t& mouse, int sound,
           const std::string& message);

}  // namespace ui
