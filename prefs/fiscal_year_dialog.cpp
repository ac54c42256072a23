/*
 * Runs the dialog as a loop over one focus: the focused field or button is edited, its answer is
 * reduced to a key, and the key moves the focus, shows help or ends the dialog. Accepted values go
 * straight into data::program_config, so cancelling does not undo them here; the caller does that
 * by the returned key. The changed flag, passed down to the field editors, decides whether
 * cancelling asks first.
 */
#include "prefs/fiscal_year_dialog.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "base/cp437.h"
#include "data/config.h"
#include "prefs/abandon_question.h"
#include "prefs/dialog_buttons.h"
#include "prefs/dialog_frame.h"
#include "prefs/field_answer.h"
#include "prefs/help_topic.h"
#include "ui/platform/clock.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/function_key_bar.h"

namespace prefs {

namespace {

using base::operator""_cp;
using platform::write_text;

constexpr int kTextAttr = 0x07;
constexpr int kEditAttr = 0x70;
constexpr int kTextColumn = 16;
constexpr int kMonthRow = 7;
constexpr int kFiscalYearRow = 8;
constexpr int kSpareRow = 9;  // a click here goes to the fiscal year
constexpr int kLetterRow = 10;
constexpr int kMonthColumn = 63;
constexpr int kFiscalYearColumn = 61;
constexpr int kLetterColumn = 64;
constexpr ButtonRow kButtons{.row = 12, .ok_column = 16, .cancel_column = 36, .help_column = 57};
constexpr const char* kHelpTopic = "Pref_FY";
constexpr char kDot = base::cp437_char<"·">();

// The focus, in the order Tab and the arrows move it.
enum class Focus : int { kMonth = 0, kFiscalYear, kLetter, kOk, kCancel, kHelp };

// Relies on the numeric order of Focus. The ends do not wrap: Up on the month stays there, and so
// does Down on Help.
Focus step(Focus focus, int by) {
    return static_cast<Focus>(std::clamp(static_cast<int>(focus) + by, static_cast<int>(Focus::kMonth),
                                         static_cast<int>(Focus::kHelp)));
}

int this_year() { return platform::today().year; }

// The whole text must be a number: "07" gives 7, while empty text or "7x" gives 0. Zero lies
// outside the range of both number fields, so it serves as the mark of bad input.
int number_of(const std::string& digits) {
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

// Month 7 becomes "07"; month 12 becomes "012", of which the last two characters are kept.
std::string two_digit_month() {
    const std::string m = "0" + std::to_string(data::program_config.first_month);
    return m.substr(m.size() - 2);
}

// The year is stored as an offset from this calendar year: offset 1 in 1994 shows as 1995.
std::string fiscal_year_name() { return std::to_string(this_year() + data::program_config.fiscal_offset); }

// Must follow every change of the first month or the offset, so that the current fiscal year
// matches the configuration.
void work_out_current_fiscal_year() {
    int year = 0;
    int month = 0;
    data::current_fiscal_year = data::fiscal_year_of(year, month);
}

// Row 8: "7/1/1994 begins fiscal year" and dots up to the fiscal-year field.
void draw_fiscal_year_line() {
    std::string line = std::to_string(data::program_config.first_month) + "/1/" +
                       std::to_string(this_year()) + " begins fiscal year";
    // Fills the line to the 45 columns before the year field; "7/1/1994 begins fiscal year" has 27
    // characters and gets 18 dots. The fixed length also covers a longer line drawn earlier, such
    // as one for month 12.
    line.resize(kFiscalYearColumn - kTextColumn, kDot);
    write_text(line, kFiscalYearRow, kTextColumn, kTextAttr);
    write_text(fiscal_year_name(), kFiscalYearRow, kFiscalYearColumn, kTextAttr);
}

void draw_dialog() {
    draw_dialog_frame(
        {.title = "Fiscal Year", .top = 6, .left = 14, .bottom = 13, .right = 66, .separator_row = 11});
    write_text("Beginning of fiscal year (01-12)" + std::string(14, kDot), kMonthRow, kTextColumn, kTextAttr);
    write_text(two_digit_month(), kMonthRow, kMonthColumn, kTextAttr);
    draw_fiscal_year_line();
    write_text("Default job letter" + std::string(29, kDot), kLetterRow, kTextColumn, kTextAttr);
    write_text(data::program_config.job_letter, kLetterRow, kLetterColumn, kTextAttr);
    draw_buttons(kButtons);
}

widgets::TextField field(int row, int column, int length, const char* type, const std::string& text) {
    return {.row = row,
            .column = column,
            .length = length,
            .type = type,
            .edit_attr = kEditAttr,
            .exit_attr = kTextAttr,
            .mouse = platform::mouse_present,
            .text = text};
}

// Edits a field until it ends on a key other than F10, which shows the help.
FieldAnswer edit_with_help(widgets::TextField f) {
    for (;;) {
        widgets::show_function_keys("12AC");
        const FieldAnswer answer = edit_field(f);
        if (answer.key != platform::kF10) return answer;
        show_help_topic(kHelpTopic);
        // Keeps what was typed before the help was opened, so the edit resumes with it.
        f.text = answer.text;
    }
}

// Each field is edited until its value is taken or Esc leaves it; a value
// outside its range is edited again. Returns the ending answer and
// sets changed when the configuration now differs.
FieldAnswer edit_month(bool& changed) {
    widgets::TextField f = field(kMonthRow, kMonthColumn, 2, "I", two_digit_month());
    for (;;) {
        const FieldAnswer answer = edit_with_help(f);
        // Esc leaves before the check, so the typed text is dropped. Other ending keys, F1 and
        // clicks included, get out only with a month from 1 to 12.
        if (answer.key == platform::kEsc) return answer;
        const int month = number_of(answer.text);
        if (month >= 1 && month <= 12) {
            // Leaving the field with the same month must not reset a fiscal-year offset chosen
            // earlier.
            if (month != data::program_config.first_month) {
                changed = true;
                data::program_config.first_month = static_cast<std::int16_t>(month);
                // A new first month starts again with the fiscal year named after this calendar
                // year. Row 8 shows both the month and that name, so it is redrawn after the
                // reset.
                data::program_config.fiscal_offset = 0;
                work_out_current_fiscal_year();
                draw_fiscal_year_line();
            }
            // Shows the stored form, so a typed "7" becomes "07".
            write_text(two_digit_month(), kMonthRow, kMonthColumn, kTextAttr);
            return answer;
        }
        f.text = answer.text;
    }
}

FieldAnswer edit_fiscal_year(bool& changed) {
    widgets::TextField f = field(kFiscalYearRow, kFiscalYearColumn, 4, "I", fiscal_year_name());
    for (;;) {
        const FieldAnswer answer = edit_with_help(f);
        if (answer.key == platform::kEsc) return answer;
        // In 1994 the years 1993 to 1995 are taken, as offsets -1 to 1. Unreadable text counts as
        // 0, giving -1994, and is edited again.
        const int offset = number_of(answer.text) - this_year();
        if (std::abs(offset) <= 1) {
            if (offset != data::program_config.fiscal_offset) changed = true;
            data::program_config.fiscal_offset = static_cast<std::int16_t>(offset);
            work_out_current_fiscal_year();
            write_text(fiscal_year_name(), kFiscalYearRow, kFiscalYearColumn, kTextAttr);
            return answer;
        }
        f.text = answer.text;
    }
}

FieldAnswer edit_letter(bool& changed) {
    widgets::TextField f = field(kLetterRow, kLetterColumn, 1, "A", data::program_config.job_letter);
    for (;;) {
        const FieldAnswer answer = edit_with_help(f);
        if (answer.key == platform::kEsc) return answer;
        // A job number needs its letter: a blank one is not taken.
        if (!answer.text.empty() && answer.text != " ") {
            if (answer.text != data::program_config.job_letter) changed = true;
            data::program_config.job_letter = answer.text;
            return answer;
        }
        f.text = answer.text;
    }
}

// The text fields map to kNone, for which Enter stays Enter and so moves the focus on.
Button button_of(Focus focus) {
    switch (focus) {
        case Focus::kOk:
            return Button::kOk;
        case Focus::kCancel:
            return Button::kCancel;
        case Focus::kHelp:
            return Button::kHelp;
        default:
            return Button::kNone;
    }
}

FieldAnswer edit_focused(Focus focus, bool& changed) {
    switch (focus) {
        case Focus::kMonth:
            return edit_month(changed);
        case Focus::kFiscalYear:
            return edit_fiscal_year(changed);
        case Focus::kLetter:
            return edit_letter(changed);
        case Focus::kOk:
        case Focus::kCancel:
        case Focus::kHelp:
            return wait_on_button(kButtons, button_of(focus));
    }
    return {};
}

// Enter on a button, and a click on one, count as the button's key.
int key_of(const FieldAnswer& answer, Focus focus) {
    // Enter must be judged by the focus, but a click by its own position, since the clicked button
    // need not be the focused one.
    if (answer.key == platform::kEnter) return key_of_enter_on(button_of(focus));
    if (answer.key == kClick) {
        switch (button_at(kButtons, answer.row, answer.column)) {
            case Button::kOk:
                return platform::kF1;
            case Button::kCancel:
                // A click on Cancel gives F2 where Enter on it gives Esc. Both cancel, and the
                // caller receives whichever it was.
                return platform::kF2;
            case Button::kHelp:
                return platform::kF10;
            case Button::kNone:
                break;
        }
    }
    return answer.key;
}

// The field a click on rows 7 to 10 goes to.
Focus focus_of_row(int row, Focus focus) {
    // Only the row counts, so a click on a label or its dots also reaches the field. Any other row
    // leaves the focus where it is.
    if (row == kMonthRow) return Focus::kMonth;
    if (row == kFiscalYearRow || row == kSpareRow) return Focus::kFiscalYear;
    if (row == kLetterRow) return Focus::kLetter;
    return focus;
}

}  // namespace

int run_fiscal_year_dialog() {
    draw_dialog();
    // Once set it stays set, even if the old value is typed in again.
    bool changed = false;
    Focus focus = Focus::kMonth;
    for (;;) {
        const FieldAnswer answer = edit_focused(focus, changed);
        const int key = key_of(answer, focus);
        switch (key) {
            case platform::kUp:
            case platform::kShiftTab:
                focus = step(focus, -1);
                break;
            case platform::kDown:
            case platform::kTab:
            case platform::kEnter:
                focus = step(focus, 1);
                break;
            case platform::kEsc:
            case platform::kF2:
                // Answering No keeps the focus. If a field has it, the next round edits the stored
                // value afresh.
                if (!changed || abandon_changes()) return key;
                break;
            case platform::kF1:
                return key;
            // Reached from the Help button or a click on it; F10 typed in a field is handled by
            // edit_with_help.
            case platform::kF10:
                show_help_topic(kHelpTopic);
                break;
            case kClick:
                focus = focus_of_row(answer.row, focus);
                break;
            default:
                break;
        }
    }
}

}  // namespace prefs
