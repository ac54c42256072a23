#pragma once
// The message box (INFORM).
#include <cstdint>
#include <string>

#include "ui/widgets/window.h"

namespace widgets {

// The kinds of box, by their buttons.
enum class MessageKind : int {
    kMessage = 0,       // "Message": no buttons, shown and left on the screen
    kOk = 1,            // "Note": Ok
    kOkCancel = 2,      // "Caution": Ok / Cancel
    kContinueStop = 3,  // "Warning": Continue / Stop
    kYesNo = 4,         // "Attention": Yes / No
};

// A mouse flag that resets the mouse driver before the box is shown.
inline constexpr std::int16_t kResetMouse = 99;

struct MessageBox {
    int row = 1;
    int column = 1;
    int width = 40;
    MessageKind kind = MessageKind::kOk;
    Sound sound = Sound::kNone;
    // The mouse flag: 0 keyboard only, -1 the mouse answers as well,
    // kResetMouse to reset the driver first.
    std::int16_t mouse = 0;
};

// Shows a framed message box (markup: character 254 ends the title, "~" breaks
// a line, "|" switches highlighting). True for the first button, Enter or its
// hot letter; false for the second button, Esc or its hot letter, and at once
// for kMessage, which leaves the box on the screen. Row, column and width are
// kept on the screen. Every other kind restores the screen before returning.
bool show_message(const MessageBox& box, const std::string& message);

// The same, writing back into box where it was placed (row, column and width
// as kept on the screen) and, after a reset, the driver's answer as the
// mouse flag.
bool show_message_and_report(MessageBox& box, const std::string& message);

// A note in an Ok box in the middle of the screen (row 12, column 15, 50
// wide) with the tick, using the mouse if there is one: how start-up and the
// housekeeping commands tell the user what they found.
void show_note(const std::string& message);

}  // namespace widgets
