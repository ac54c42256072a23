/*
 * Edits a number in place on the screen: each pass of the loop redraws the entry through its
 * picture, places the cursor, reads one key, and either ends or applies the key to the entry,
 * which carries the state between passes.
 */
#include "ui/widgets/number_field.h"

#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/widgets/cursor_shape.h"
#include "ui/widgets/dialog_sounds.h"
#include "ui/widgets/field_colours.h"
#include "ui/widgets/fitted_number.h"
#include "ui/widgets/number_entry.h"

namespace widgets {

namespace {

// The picture's text for the entry, never wider than the picture (a value
// given wider shows with the overflow mark); a trailing sign is kept out of
// the number field and shown after it.
std::string shown(const NumberPicture& pic, const NumberEntry& e) {
    if (!pic.has_sign) return fitted_number(pic.picture, number_value(e));
    const std::string field = pic.picture.substr(0, pic.picture.size() - 1);
    // With negative set but a value of 0 the sign place stays blank; -12.3 is drawn as 12.3
    // followed by "-".
    const bool minus = e.negative && number_value(e) != 0;
    return fitted_number(field, minus ? -number_value(e) : number_value(e)) + (minus ? "-" : " ");
}

bool ends_input(char c) { return c == '\r' || c == '+' || c == '\x1B' || c == '\t'; }

}  // namespace

std::string edit_number_field(const NumberField& field, int& exit_key) {
    const int row = field.row;
    const int column = field.column;
    const int a = platform::cell(row, column).attr;
    const int edit = editing_attr(a % 16, a / 16);
    const NumberPicture pic = parse_number_picture(field.picture);
    NumberEntry entry = start_number_entry(pic, field.value);
    for (;;) {
        platform::write_text(shown(pic, entry), row, column, edit);
        platform::locate(row, column + number_cursor(pic, entry));
        set_cursor_lines(6, 7);
        const std::string key = platform::read_key();
        // Tested first because an extended key starts with a zero byte; whichever one it is, it
        // ends the input.
        if (key.size() > 1 && key[0] == '\0') {
            exit_key = platform::key_code(key);
            break;
        }
        if (ends_input(key[0])) {
            exit_key = static_cast<unsigned char>(key[0]);
            break;
        }
        if (!type_number_key(pic, entry, key[0])) tone_ticks(1024, 1);
    }
    platform::write_text(shown(pic, entry), row, column, a);
    platform::show_cursor(false);
    // Esc comes here too and returns the edited number, so a caller that cancels on Esc must check
    // exit_key.
    return number_result(entry);
}

}  // namespace widgets
