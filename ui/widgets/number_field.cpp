#include "ui/widgets/number_field.h"

#include "ui/widgets/cursor_shape.h"
#include "ui/widgets/field_colours.h"
#include "ui/widgets/number_entry.h"
#include "base/format_mask.h"
#include "ui/widgets/dialog_sounds.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen.h"

namespace ui {

namespace {

// The picture's text for the entry; a trailing sign is kept out of the
// number field and shown after it.
std::string shown(const NumberPicture& pic, const NumberEntry& e) {
    if (!pic.has_sign) return base::print_using(pic.picture, {number_value(e)});
    const std::string field = pic.picture.substr(0, pic.picture.size() - 1);
    const bool minus = e.negative && number_value(e) != 0;
    return base::print_using(field, {minus ? -number_value(e) : number_value(e)}) + (minus ? "-" : " ");
}

bool ends_input(char c) { return c == '\r' || c == '+' || c == '\x1B' || c == '\t'; }

}  // namespace

std::string GETNUM(int row, int column, const std::string& picture, const std::string& value, int& exit) {
    const int a = platform::cell(row, column).attr;
    const int edit = editing_attr(a % 16, a / 16);
    const NumberPicture pic = parse_number_picture(picture);
    NumberEntry entry = start_number_entry(pic, value);
    for (;;) {
        platform::FASTPRINT(shown(pic, entry), row, column, edit);
        platform::locate(row, column + number_cursor(pic, entry));
        set_cursor_lines(6, 7);
        const std::string key = platform::read_key();
        if (key.size() > 1 && key[0] == '\0') {
            exit = -static_cast<unsigned char>(key[1]);
            break;
        }
        if (ends_input(key[0])) {
            exit = static_cast<unsigned char>(key[0]);
            break;
        }
        if (!type_number_key(pic, entry, key[0])) tone_ticks(1024, 1);
    }
    platform::FASTPRINT(shown(pic, entry), row, column, a);
    platform::show_cursor(false);
    return number_result(entry);
}

}  // namespace ui
