/*
 * Runs a dialog with one text field and two buttons as a small state machine. edit_in_name_dialog
 * keeps the focus and calls edit_field or wait_on_button for it; both turn a key or click into an
 * Outcome, which ends the dialog, moves the focus or leaves it alone. Clicks and the common keys
 * go through the same two functions for field and buttons, so they mean the same everywhere.
 * draw_name_dialog has to come first, as the editing part redraws only the field, the buttons and
 * the function-key bar.
 */
#include "ui/widgets/name_dialog.h"

#include "base/cp437.h"
#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/exit_key.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/mouse_calls.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/window.h"

namespace widgets {

using base::operator""_cp;

namespace {

constexpr int kLeft = 6;
constexpr int kRight = 75;
constexpr int kFieldRow = 10;
constexpr int kFieldColumn = 9;
constexpr int kFieldLength = 64;
constexpr int kButtonRow = 12;

enum class Focus { kField, kOk, kCancel };

// Both texts of a button must have the same length, as one is written over the other when the
// focus changes and on_button takes the clickable width from normal.
struct Button {
    int column;
    std::string_view normal;
    std::string_view selected;
    std::string_view function_keys;  // while the button has the focus
    bool accepts;                    // Enter on it accepts, else cancels
};

constexpr Button kOkButton{26, "  √ Ok  "_cp, " « Ok » "_cp, "=C", true};
constexpr Button kCancelButton{47, "X Cancel", "«Cancel»"_cp, "-C", false};

// What a key or click did.
enum class Outcome { kAccept, kCancel, kStay, kNext, kPrevious, kToField };

void draw_button(const Button& b, bool selected) {
    const ChooserColours c = chooser_colours();
    platform::write_text(selected ? b.selected : b.normal, kButtonRow, b.column,
                         selected ? c.highlight : c.normal);
}

// Both buttons are 8 cells wide, so Ok answers on columns 26 to 33 and Cancel on 47 to 54.
bool on_button(const Button& b, int row, int col) {
    return row == kButtonRow && col >= b.column && col < b.column + static_cast<int>(b.normal.size());
}

// The field covers columns 9 to 72.
bool on_field(int row, int col) {
    return row == kFieldRow && col >= kFieldColumn && col < kFieldColumn + kFieldLength;
}

// A click on a button acts at once, whether or not that button has the focus. A click elsewhere
// beeps and changes nothing.
Outcome on_click(int row, int col) {
    if (on_button(kOkButton, row, col)) return Outcome::kAccept;
    if (on_button(kCancelButton, row, col)) return Outcome::kCancel;
    if (on_field(row, col)) return Outcome::kToField;
    platform::error_beep();
    return Outcome::kStay;
}

// The keys that mean the same wherever the focus is.
Outcome on_common_key(const NameDialog& d, int code) {
    if (code == platform::kEsc) return Outcome::kCancel;
    if (code == platform::kTab) return Outcome::kNext;
    if (code == platform::kShiftTab) return Outcome::kPrevious;
    // Without the test for 0, a key code of 0 would accept in a dialog that has no accept key.
    if (d.accept_key != 0 && code == d.accept_key) return Outcome::kAccept;
    platform::error_beep();
    return Outcome::kStay;
}

// The edited text is stored before the exit key is looked at, so it survives Tab, a click and a
// refused key, and the next call goes on from it. It also means that the caller's string holds the
// edits after Esc or Cancel.
Outcome edit_field(const NameDialog& d, std::string& text) {
    show_function_keys(d.function_keys);
    const ChooserColours c = chooser_colours();
    std::string exit_key;
    text = edit_text_field({.row = kFieldRow,
                            .column = kFieldColumn,
                            .length = kFieldLength,
                            .type = "X",
                            .edit_attr = c.highlight,
                            .exit_attr = c.normal,
                            .insert = true,
                            .mouse = d.mouse,
                            .text = text},
                           exit_key);
    int row = 0;
    int col = 0;
    const int code = decode_exit_key(exit_key, row, col);
    if (code == platform::kEnter) return Outcome::kAccept;
    // Code -1 is handled as a mouse click at the row and col passed to decode_exit_key.
    if (code == -1) return on_click(row, col);
    return on_common_key(d, code);
}

// Polls keyboard and mouse in turn and idles when neither has anything. It leaves the loop only on
// an outcome other than kStay, then draws the button unselected, so that two buttons are never
// shown as selected.
Outcome wait_on_button(const NameDialog& d, const Button& b) {
    draw_button(b, true);
    show_function_keys(std::string(b.function_keys));
    Outcome outcome = Outcome::kStay;
    while (outcome == Outcome::kStay) {
        std::string key;
        int row = 0;
        int col = 0;
        if (platform::read_key_nowait(key)) {
            const int code = platform::key_code(key);
            // Enter does what the focused button stands for; other keys go through the common
            // handling, where unknown ones beep and the wait goes on.
            outcome = code != platform::kEnter ? on_common_key(d, code)
                      : b.accepts              ? Outcome::kAccept
                                               : Outcome::kCancel;
        } else if (mouse_left_released(d.mouse, row, col)) {
            outcome = on_click(row, col);
        } else {
            mouse_show(d.mouse);
            platform::idle(-1);
        }
    }
    draw_button(b, false);
    return outcome;
}

}  // namespace

void draw_name_dialog(const NameDialog& dialog) {
    const ChooserColours c = chooser_colours();
    draw_window({.title = dialog.title,
                 .title_place = TitlePlace::kTopCentre,
                 .top = kNameDialogTop,
                 .left = kLeft,
                 .bottom = kNameDialogBottom,
                 .right = kRight,
                 .attr = c.normal,
                 .frame = FrameStyle::kDouble,
                 .shadow = Shadow::kBelowRight});
    // 68 line characters and the two end pieces make 70 cells, from column 6 to 75, so the ends
    // fall on the window's frame in row 11.
    std::string separator(static_cast<std::size_t>(kRight - kLeft - 1), base::cp437_char<"─">());
    separator = base::cp437_char<"╟">() + separator + base::cp437_char<"╢">();
    platform::write_text(separator, kButtonRow - 1, kLeft, c.normal);
    draw_button(kOkButton, false);
    draw_button(kCancelButton, false);
}

// The focus starts in the field. Tab goes from field to Ok to Cancel and back to the field,
// Shift-Tab the other way round.
bool edit_in_name_dialog(const NameDialog& dialog, std::string& text) {
    Focus focus = Focus::kField;
    for (;;) {
        const Outcome outcome = focus == Focus::kField ? edit_field(dialog, text)
                                : focus == Focus::kOk  ? wait_on_button(dialog, kOkButton)
                                                       : wait_on_button(dialog, kCancelButton);
        switch (outcome) {
            case Outcome::kAccept:
                return true;
            case Outcome::kCancel:
                return false;
            case Outcome::kNext:
                focus = focus == Focus::kField ? Focus::kOk
                        : focus == Focus::kOk  ? Focus::kCancel
                                               : Focus::kField;
                break;
            case Outcome::kPrevious:
                focus = focus == Focus::kField ? Focus::kCancel
                        : focus == Focus::kOk  ? Focus::kField
                                               : Focus::kOk;
                break;
            case Outcome::kToField:
                focus = Focus::kField;
                break;
            // Only edit_field comes back with this, after a refused key or a click outside; the
            // loop then opens the field again with the text typed so far.
            case Outcome::kStay:
                break;
        }
    }
}

}  // namespace widgets
