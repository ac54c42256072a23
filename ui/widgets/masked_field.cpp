/*
 * Runs a keyboard loop over a MaskField until a key ends it: draw the cells, read one key, pass it
 * to on_extended or on_plain. Those change the field through the steps of mask_field.h, or set the
 * exit key and return kEnd. The field starts at the text cursor's position, so the caller places
 * the cursor first. edit_masked_field wraps the loop and trims what it returns.
 */
#include "ui/widgets/masked_field.h"

#include <algorithm>

#include "base/text.h"
#include "ui/platform/colour.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "ui/widgets/cursor_shape.h"
#include "ui/widgets/field_colours.h"
#include "ui/widgets/mask_field.h"

namespace widgets {

namespace {

// Leaves out 127, which on_plain takes as Delete before this test, and 255, which
// edit_masked_field strips from its result.
bool is_printable(unsigned char c) { return (c >= 32 && c <= 126) || (c >= 128 && c <= 254); }

// Shifts plain a-z and A-Z by 32 ('a' 97 becomes 'A' 65); accented letters from 128 up pass
// unchanged.
unsigned char apply_case(unsigned char c, CaseMode case_mode) {
    if (case_mode == CaseMode::kCapitals && c >= 'a' && c <= 'z') return c - 32;
    if (case_mode == CaseMode::kSmall && c >= 'A' && c <= 'Z') return c + 32;
    return c;
}

struct Editor {
    MaskField field;
    int row, column;
    int attr;
    bool block_cursor;

    void draw() const {
        platform::write_text(field.cells, row, column, attr);
        platform::locate(row, column + mask_cursor(field));
        // Tested before insert, so a mask with a "~" shows one cursor shape in both modes.
        if (block_cursor)
            set_cursor_lines(0, 7);
        else if (field.insert)
            set_cursor_lines(7, 0);
        else
            set_cursor_lines(0, 6);
    }
};

enum class Step { kGoOn, kEnd };

Step on_extended(Editor& e, int code, bool extended_keys_end, int& exit) {
    MaskField& f = e.field;
    switch (code) {
        case platform::kLeft:
            move_mask_left(f);
            break;
        case platform::kRight:
            move_mask_right(f);
            break;
        case platform::kHome:
            move_mask_home(f);
            break;
        case platform::kEnd:
            move_mask_end(f);
            break;
        case platform::kIns:
            f.insert = !f.insert;
            break;
        case platform::kDel:
            delete_mask_char(f);
            break;
        case platform::kCtrlEnd:
            clear_mask(f);
            break;
        default:
            // Returns before touched is set: an ignored key leaves the next typed character free
            // to clear the field.
            if (!extended_keys_end) return Step::kGoOn;
            exit = code;
            return Step::kEnd;
    }
    f.touched = true;
    return Step::kGoOn;
}

constexpr unsigned char kDelete = 127;

Step on_plain(Editor& e, unsigned char c, const std::string& entry, const MaskedField& options, int& exit) {
    MaskField& f = e.field;
    switch (c) {
        case platform::kEnter:
            exit = platform::kEnter;
            return Step::kEnd;
        case platform::kTab:
            if (!options.tab_ends) return Step::kGoOn;
            exit = platform::kTab;
            return Step::kEnd;
        case platform::kEsc:
            // The entry text goes back before esc_ends is looked at, so ending with Esc also
            // returns the entry text and not the edits.
            load_mask_value(f, entry);
            move_mask_home(f);
            f.touched = false;
            if (!options.esc_ends) return Step::kGoOn;
            exit = platform::kEsc;
            return Step::kEnd;
        case platform::kBackspace:
        case kDelete:
            if (backspace_mask(f, c))
                f.touched = true;
            else
                platform::bell();
            return Step::kGoOn;
        default:
            if (!is_printable(c)) return Step::kGoOn;
            // Case is changed before the mask sees the key, so with kCapitals a typed "y" is
            // offered to a "*" position as "Y".
            if (!type_mask_char(f, apply_case(c, options.case_mode))) platform::bell();
            return Step::kGoOn;
    }
}

}  // namespace

std::string edit_masked_field_cells(const MaskedField& field, const std::string& value, int& exit_key) {
    const platform::Cursor start = platform::cursor();
    Editor e{make_mask_field(field.mask, value), start.row, start.col,
             editing_attr(field.foreground, field.background), field.mask.find('~') != std::string::npos};
    for (;;) {
        e.draw();
        const std::string key = platform::read_key();
        // Extended keys arrive as a zero byte and a code; everything else is judged by its first
        // byte.
        const Step step = (key.size() > 1 && key[0] == '\0')
                              ? on_extended(e, platform::key_code(key), field.extended_keys_end, exit_key)
                              : on_plain(e, static_cast<unsigned char>(key[0]), value, field, exit_key);
        if (step == Step::kEnd) break;
    }
    // Repaints in the field's unswapped colours, which marks it as no longer being edited.
    platform::write_text(e.field.cells, e.row, e.column,
                         platform::colour_attr(field.foreground, field.background));
    platform::show_cursor(false);
    return mask_data(e.field);
}

std::string edit_masked_field(const MaskedField& field, std::string& value, int& exit_key) {
    std::string data = edit_masked_field_cells(field, value, exit_key);
    // Removed before trimming, so blanks behind a 255 at the edge go too: 255, blank, "AB" gives
    // "AB".
    data.erase(std::remove(data.begin(), data.end(), '\xFF'), data.end());
    // Waits until the edit is over, because Esc reloads value as it came in.
    value = base::trim_field(value);
    const auto first = data.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return data.substr(first, data.find_last_not_of(' ') - first + 1);
}

}  // namespace widgets
