/*
 * Runs the printer set-up dialog, which edits data::program_config in place: each choice is stored
 * as soon as it is made, and SetupState keeps only the printer file's records for display and
 * whether anything changed. The main loop waits on the item with the focus through edit_focused,
 * lets key_of turn button presses into keys, and then moves the focus, opens a chooser, shows help
 * or ends. Choosers store their answer and have the values redrawn. Leaving by Esc or F2 puts no
 * old values back here; the key returned tells the caller how the dialog ended.
 */
#include "prefs/printer_setup_dialog.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/text.h"
#include "data/config.h"
#include "data/printer_file.h"
#include "data/printer_setup.h"
#include "prefs/abandon_question.h"
#include "prefs/dialog_buttons.h"
#include "prefs/dialog_frame.h"
#include "prefs/field_answer.h"
#include "prefs/font_chooser.h"
#include "prefs/help_topic.h"
#include "prefs/printer_chooser.h"
#include "shell/program_state.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/message_box.h"

namespace prefs {

namespace {

using base::operator""_cp;
using platform::write_text;

constexpr int kTextAttr = 0x07;
constexpr int kFocusAttr = 0x70;
constexpr int kPrinterRow = 9;
constexpr int kLinesRow = 13;
constexpr int kLabelColumn = 17;
constexpr int kLastValueColumn = 65;
constexpr int kLinesColumn = 63;
constexpr ButtonRow kButtons{.row = 15, .ok_column = 16, .cancel_column = 36, .help_column = 57};
constexpr const char* kHelpTopic = "Pref_Ptr";
constexpr const char* kLinesHelpTopic = "Pref_LPP";
constexpr char kDot = base::cp437_char<"·">();
// A name followed by a size is cut to this length so that the number stays in view: after 22
// characters " 12" ends at the 25th, and the narrowest font cell has 30 columns.
constexpr std::size_t kSizedNameWidth = 22;

// The focus, in the order Tab and the arrows move it.
enum class Focus : int { kPrinter = 0, kTitleFont, kReportFont, kWideFont, kLines, kOk, kCancel, kHelp };

// One row of the dialog for each font slot. The slot is a pointer to a member of the
// configuration, so the same drawing and choosing code serves all the rows.
struct FontRow {
    Focus focus;
    int row;
    const char* label;
    const char* purpose;    // in the font list's title
    const char* extension;  // of its soft-font files
    data::FontSlot data::ConfigRecord::*slot;
};

constexpr FontRow kFontRows[] = {
    {Focus::kTitleFont, 10, "Report titles font", "Titles", "SFP", &data::ConfigRecord::title_font},
    {Focus::kReportFont, 11, "80-column font", "Printing", "SFP", &data::ConfigRecord::report_font},
    {Focus::kWideFont, 12, "210-column font", "Wide Reports", "SFL", &data::ConfigRecord::wide_font},
};

// Gives nullptr for a focus that is not a font, which callers also use to tell the font fields
// from the printer field.
const FontRow* font_row(Focus focus) {
    for (const FontRow& f : kFontRows)
        if (f.focus == focus) return &f;
    return nullptr;
}

std::string not_defined() { return std::string("«Not defined»"_cp); }

// A number as the number-to-text conversion writes it: a blank in front.
std::string number_text(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// Text that is not a number from end to end counts as 0: "6x" gives 0, not 6, and so does an empty
// field.
int number_of(const std::string& digits) {
    const std::string text = base::trim_field(digits);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The working copy of PRINTER.DAT the values are shown from; the choosers
// read their own.
struct SetupState {
    // Record number n is at index n - 1. Pointers got from record_at go stale when read_records
    // replaces this vector.
    std::vector<std::string> records;
    // Set once a choice or an entry alters the configuration and never cleared; while it is false,
    // Esc and F2 leave without the abandon question.
    bool changed = false;
};

void read_records(SetupState& s) {
    data::PrinterFile file;
    std::string name;
    // A file that cannot be read shows every value as not defined; the
    // choosers say why when they are opened.
    base::ignore_status(data::read_program_printer_file(shell::program_dir, file, name));
    s.records = std::move(file.records);
}

// Record numbers come from the configuration and need not fit the file. With 5 records, 5 gives
// index 4, while 0, a negative number and 6 give nullptr. The test for less than 1 comes first, as
// a negative number cast to size_t would turn into a huge one.
const std::string* record_at(const SetupState& s, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > s.records.size()) return nullptr;
    return &s.records[static_cast<std::size_t>(number) - 1];
}

// The printer definition of the configuration, when it is one.
bool configured_printer(const SetupState& s, data::PrinterDefinition& out) {
    const std::string* r = record_at(s, data::program_config.printer);
    // Printers and fonts are looked up by number in the same records, so a number in range is not
    // enough: the record must also be a printer before it is decoded. On false, out is left as it
    // was.
    if (r == nullptr || !data::is_printer_record(*r)) return false;
    out = data::decode_printer(*r);
    return true;
}

std::string printer_text(const SetupState& s) {
    data::PrinterDefinition p;
    if (!configured_printer(s, p)) return not_defined();
    return base::trim_field(p.name) + " on LPT" + std::to_string(data::program_config.port) + ":";
}

// A slot names its font in one of two ways: record -1 means a soft font, shown by its file name,
// and a positive record is a font of the printer file. Record 0, or a number outside the file,
// shows as not defined, and the size is then left out even if the slot has one.
std::string font_text(const SetupState& s, const data::FontSlot& slot) {
    std::string text;
    if (slot.record == -1) {
        text = base::trim_field(slot.soft_file);
    } else if (const std::string* r = record_at(s, slot.record); slot.record > 0 && r != nullptr) {
        text = base::trim_field(data::decode_font(*r).name);
    } else {
        return not_defined();
    }
    if (slot.size > 0) text = text.substr(0, kSizedNameWidth) + number_text(slot.size) + " points";
    return text;
}

// Values start one blank after their label: "80-column font" has 14 characters, so its value
// starts at 17 + 14 + 1 = 32.
int value_column(int label_column, const char* label) {
    return label_column + static_cast<int>(std::string_view(label).size()) + 1;
}

// The value from its column, cut or filled out with dots to column 65.
void draw_value(int row, int column, const std::string& text, int attr) {
    // From column 36 there is room for 65 - 36 + 1 = 30 characters. Cutting the text first also
    // keeps the count of dots below from wrapping, since shown can then be no more than the room.
    std::string cell = text.substr(0, static_cast<std::size_t>(kLastValueColumn - column + 1));
    const std::size_t shown = cell.size();
    write_text(cell, row, column, attr);
    // The dots keep the plain attribute, so a highlight covers just the text of the value.
    write_text(std::string(static_cast<std::size_t>(kLastValueColumn - column + 1) - shown, kDot), row,
               column + static_cast<int>(shown), kTextAttr);
}

int printer_column() { return value_column(16, "Printer"); }
int lines_dots_column() { return value_column(kLabelColumn, "Lines per page"); }

void draw_printer(const SetupState& s, int attr) {
    draw_value(kPrinterRow, printer_column(), printer_text(s), attr);
}

void draw_font(const SetupState& s, const FontRow& f, int attr) {
    draw_value(f.row, value_column(kLabelColumn, f.label), font_text(s, data::program_config.*f.slot), attr);
}

// A single digit gets a blank in front, so that it lines up on the right of the two-character
// field.
std::string lines_text() {
    std::string t = std::to_string(data::program_config.lines_per_page);
    return t.size() < 2 ? " " + t : t;
}

// The dots run from column 32 to 62, 63 - 32 = 31 of them, and the number follows at 63.
void draw_lines() {
    write_text(std::string(static_cast<std::size_t>(kLinesColumn - lines_dots_column()), kDot), kLinesRow,
               lines_dots_column(), kTextAttr);
    write_text(lines_text(), kLinesRow, kLinesColumn, kTextAttr);
}

void draw_values(const SetupState& s) {
    draw_printer(s, kTextAttr);
    for (const FontRow& f : kFontRows) draw_font(s, f, kTextAttr);
    draw_lines();
}

void draw_dialog(const SetupState& s) {
    draw_dialog_frame(
        {.title = "Printer Set-up", .top = 8, .left = 14, .bottom = 16, .right = 66, .separator_row = 14});
    write_text("Printer", kPrinterRow, 16, kTextAttr);
    for (const FontRow& f : kFontRows) write_text(f.label, f.row, kLabelColumn, kTextAttr);
    write_text("Lines per page", kLinesRow, kLabelColumn, kTextAttr);
    draw_values(s);
    draw_buttons(kButtons);
}

// Without a printer the font fields and the lines per page are out of reach; step and field_at
// both ask here, so that keys and clicks agree.
bool no_printer() { return data::program_config.printer <= 0; }

// With no printer set, a step down from the printer field jumps to Ok and a step up from Ok goes
// back to it. Otherwise the focus moves by one and stops at either end: from Help, 7 + 1 = 8 is
// held at 7.
Focus step(Focus focus, int by) {
    if (no_printer() && focus == Focus::kPrinter && by > 0) return Focus::kOk;
    if (no_printer() && focus == Focus::kOk && by < 0) return Focus::kPrinter;
    return static_cast<Focus>(std::clamp(static_cast<int>(focus) + by, static_cast<int>(Focus::kPrinter),
                                         static_cast<int>(Focus::kHelp)));
}

// A choice field waits, highlighted, for a key or a click.
FieldAnswer wait_on_choice(const SetupState& s, Focus focus) {
    int row = kPrinterRow;
    int column = printer_column();
    if (const FontRow* f = font_row(focus)) {
        draw_font(s, *f, kFocusAttr);
        row = f->row;
        column = value_column(kLabelColumn, f->label);
    } else {
        draw_printer(s, kFocusAttr);
    }
    widgets::show_function_keys("120AC");
    const FieldAnswer answer = edit_field(
        {.row = row, .column = column, .length = 0, .type = "x", .mouse = platform::mouse_present});
    // Redrawing the values in the plain attribute takes the highlight away again.
    draw_values(s);
    return answer;
}

// Lines per page: F10 shows its help; the value is taken as the field is
// left on any key but Esc, 20 at the least.
FieldAnswer edit_lines(SetupState& s) {
    widgets::TextField f{.row = kLinesRow,
                         .column = kLinesColumn,
                         .length = 2,
                         .type = "I",
                         .edit_attr = kFocusAttr,
                         .exit_attr = kTextAttr,
                         .mouse = platform::mouse_present,
                         .text = lines_text()};
    for (;;) {
        widgets::show_function_keys("12AC");
        const FieldAnswer answer = edit_field(f);
        if (answer.key == platform::kF10) {
            show_help_topic(kLinesHelpTopic);
            // Keeps what was typed so far, as the field is opened again after the help.
            f.text = answer.text;
            continue;
        }
        // F2 and a click store the entry too, not just Tab or Enter. An entry altered and then
        // left with F2 therefore sets changed, and the abandon question follows.
        if (answer.key != platform::kEsc) {
            const int lines = data::lines_per_page_from_entry(number_of(answer.text));
            // Compared before the assignment below, after which the two would be equal and no
            // change could be seen.
            if (lines != data::program_config.lines_per_page) s.changed = true;
            data::program_config.lines_per_page = static_cast<std::int16_t>(lines);
        }
        draw_lines();
        return answer;
    }
}

FieldAnswer edit_focused(SetupState& s, Focus focus) {
    switch (focus) {
        case Focus::kPrinter:
        case Focus::kTitleFont:
        case Focus::kReportFont:
        case Focus::kWideFont:
            return wait_on_choice(s, focus);
        case Focus::kLines:
            return edit_lines(s);
        case Focus::kOk:
            return wait_on_button(kButtons, Button::kOk);
        case Focus::kCancel:
            return wait_on_button(kButtons, Button::kCancel);
        case Focus::kHelp:
            return wait_on_button(kButtons, Button::kHelp);
    }
    return {};
}

void show_note(int row, int column, int width, const std::string& text) {
    widgets::show_message({.row = row,
                           .column = column,
                           .width = width,
                           .kind = widgets::MessageKind::kOk,
                           .mouse = platform::mouse_present},
                          text);
}

void open_printer_chooser(SetupState& s) {
    widgets::show_function_keys("SC");
    // Copies for the chooser to write to; the configuration is touched only after it returns true.
    int printer = data::program_config.printer;
    int port = data::program_config.port;
    if (!choose_printer_and_port(data::PrinterFilter::kBoth, shell::program_dir, printer, port)) return;
    if (data::choose_printer(data::program_config, printer, port)) s.changed = true;
    // The chooser read the file by itself, so the records are read again before the new number is
    // looked up in them. The printer's id, its note and the redrawn values all depend on this.
    read_records(s);
    data::PrinterDefinition p;
    if (configured_printer(s, p)) {
        data::program_config.printer_id = p.id;
        // An empty note means there is nothing to tell the user.
        if (const std::string note = data::narrow_carriage_note(p); !note.empty())
            show_note(10, 10, 42, note);
    }
}

void open_font_chooser(SetupState& s, const FontRow& f) {
    // A reference into the configuration, so slot.size further down is the size as it stands after
    // choose_font.
    data::FontSlot& slot = data::program_config.*f.slot;
    const data::FontAnswer answer = choose_slot_font(
        {.purpose = f.purpose, .printer = data::program_config.printer, .extension = f.extension},
        shell::program_dir, data::program_config.soft_font_dir);
    if (data::choose_font(slot, answer)) s.changed = true;
    // The paper check is for the wide report font alone, and only for a font with a record: a soft
    // font (-1) and no choice (0) both end here.
    if (answer.record <= 0 || f.focus != Focus::kWideFont) return;
    data::PrinterDefinition p;
    const std::string* font = record_at(s, answer.record);
    // Needs the decoded printer and font, and applies to dot-matrix printers only. The font is
    // looked up in this dialog's own records, so it may be missing although the chooser offered
    // it.
    if (!configured_printer(s, p) || p.type != data::PrinterType::kDotMatrix || font == nullptr) return;
    const int pitch = data::effective_pitch(data::decode_font(*font), slot.size);
    if (const std::string note = data::wide_paper_note(p.carriage_width, pitch); !note.empty())
        show_note(8, 14, 45, note);
}

// Call this only when is_choice holds for the focus: whatever is not a font field opens the
// printer chooser.
void open_chooser(SetupState& s, Focus focus) {
    if (const FontRow* f = font_row(focus)) {
        open_font_chooser(s, *f);
    } else {
        open_printer_chooser(s);
    }
    // A new printer can alter what the font rows show, so all values are drawn again and not just
    // the one chosen.
    draw_values(s);
}

bool is_choice(Focus focus) { return focus == Focus::kPrinter || font_row(focus) != nullptr; }

// The field whose row a click lies on, between the label and column 65; the
// font fields only once a printer is set.
bool field_at(int row, int column, Focus& out) {
    if (column < 16 || column > kLastValueColumn) return false;
    if (row == kPrinterRow) {
        out = Focus::kPrinter;
        return true;
    }
    // Clicks on the fields below the printer count as misses while no printer is set; out then
    // keeps the caller's value.
    if (no_printer()) return false;
    for (const FontRow& f : kFontRows) {
        if (f.row == row) {
            out = f.focus;
            return true;
        }
    }
    if (row == kLinesRow) {
        out = Focus::kLines;
        return true;
    }
    return false;
}

// Enter on a button, and a click on one, count as the button's key.
int key_of(const FieldAnswer& answer, Focus focus) {
    // Enter on a field passes through unchanged and moves the focus on in the main loop.
    if (answer.key == platform::kEnter) {
        if (focus == Focus::kOk) return platform::kF1;
        if (focus == Focus::kCancel) return platform::kEsc;
        if (focus == Focus::kHelp) return platform::kF10;
    }
    if (answer.key == -1) {
        switch (button_at(kButtons, answer.row, answer.column)) {
            case Button::kOk:
                return platform::kF1;
            case Button::kCancel:
                // Enter on Cancel gives Esc but a click gives F2. The main loop treats them alike,
                // yet the caller receives the one that was used.
                return platform::kF2;
            case Button::kHelp:
                return platform::kF10;
            case Button::kNone:
                break;
        }
    }
    return answer.key;
}

int accept() {
    // Each problem is shown in its own box, and none of them keeps the dialog open: F1 is returned
    // in any case.
    for (const std::string& problem : data::refresh_active_definitions(shell::program_dir))
        show_note(9, 17, 46, problem);
    return platform::kF1;
}

}  // namespace

int run_printer_setup_dialog() {
    SetupState s;
    read_records(s);
    draw_dialog(s);
    Focus focus = Focus::kPrinter;
    for (;;) {
        // The wait comes before the key is acted on, so a lines-per-page entry is already stored
        // when F1 accepts or F2 checks for changes.
        const FieldAnswer answer = edit_focused(s, focus);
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
                // If the user declines to abandon the changes, the loop goes on with the same
                // focus.
                if (!s.changed || abandon_changes()) return key;
                break;
            case platform::kF1:
                return accept();
            case platform::kF3:
                if (is_choice(focus)) open_chooser(s, focus);
                break;
            // On the printer and font fields F10 opens the list, as F3 does; on the buttons it
            // shows the dialog's help. The lines-per-page field handles F10 itself in edit_lines,
            // so it does not get here from there.
            case platform::kF10:
                if (is_choice(focus)) {
                    open_chooser(s, focus);
                } else {
                    show_help_topic(kHelpTopic);
                }
                break;
            case kClick: {
                Focus clicked = focus;
                if (field_at(answer.row, answer.column, clicked)) {
                    // The focus moves first, so it is on the clicked field when the chooser
                    // closes. A click on the lines per page only moves the focus, and editing
                    // starts on the next turn.
                    focus = clicked;
                    if (is_choice(focus)) open_chooser(s, focus);
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace prefs
