#include "ui/widgets/masked_field.h"

#include <algorithm>

#include "ui/widgets/cursor_shape.h"
#include "ui/widgets/field_colours.h"
#include "ui/widgets/mask_field.h"
#include "ui/platform/colour.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "base/text.h"

namespace ui {

namespace {

constexpr char kCtrlEndScan = 117;

bool is_printable(unsigned char c) { return (c >= 32 && c <= 126) || (c >= 128 && c <= 254); }

unsigned char apply_case(unsigned char c, int case_mode) {
    if (case_mode == 1 && c >= 'a' && c <= 'z') return c - 32;
    if (case_mode == 2 && c >= 'A' && c <= 'Z') return c + 32;
    return c;
}

struct Editor {
    MaskField field;
    int row, column;
    int attr;
    bool block_cursor;

    void draw() const {
        platform::FASTPRINT(field.cells, row, column, attr);
        platform::locate(row, column + mask_cursor(field));
        if (block_cursor) set_cursor_lines(0, 7);
        else if (field.insert) set_cursor_lines(7, 0);
        else set_cursor_lines(0, 6);
    }
};

enum class Step { go_on, end };

Step on_extended(Editor& e, char scan, int pass, int& exit) {
    MaskField& f = e.field;
    switch (scan) {
    case 75: move_mask_left(f); break;
    case 77: move_mask_right(f); break;
    case 71: move_mask_home(f); break;
    case 79: move_mask_end(f); break;
    case 82: f.insert = !f.insert; break;
    case 83: delete_mask_char(f); break;
    case kCtrlEndScan: clear_mask(f); break;
    default:
        if (pass == 0) return Step::go_on;
        exit = -static_cast<unsigned char>(scan);
        return Step::end;
    }
    f.touched = true;
    return Step::go_on;
}

Step on_plain(Editor& e, unsigned char c, const std::string& entry, int case_mode, int mode, int& exit) {
    MaskField& f = e.field;
    switch (c) {
    case 13:
        exit = 13;
        return Step::end;
    case 9:
        if (mode != 2 && mode != 3) return Step::go_on;
        exit = 9;
        return Step::end;
    case 27:
        load_mask_value(f, entry);
        move_mask_home(f);
        f.touched = false;
        if (mode != 1 && mode != 3) return Step::go_on;
        exit = 27;
        return Step::end;
    case 8:
    case 127:
        if (backspace_mask(f, c)) f.touched = true;
        else platform::bell();
        return Step::go_on;
    default:
        if (!is_printable(c)) return Step::go_on;
        if (!type_mask_char(f, apply_case(c, case_mode))) platform::bell();
        return Step::go_on;
    }
}

}  // namespace

std::string edit_mask_field(const std::string& value, const std::string& mask, int case_mode, int pass,
                            int mode, int foreground, int background, int& exit) {
    const platform::Cursor start = platform::cursor();
    Editor e{make_mask_field(mask, value), start.row, start.col, editing_attr(foreground, background),
             mask.find('~') != std::string::npos};
    for (;;) {
        e.draw();
        const std::string key = platform::read_key();
        const Step step = (key.size() > 1 && key[0] == '\0')
                              ? on_extended(e, key[1], pass, exit)
                              : on_plain(e, static_cast<unsigned char>(key[0]), value, case_mode, mode, exit);
        if (step == Step::end) break;
    }
    platform::FASTPRINT(e.field.cells, e.row, e.column, platform::CALCATTR(foreground, background));
    platform::show_cursor(false);
    return mask_data(e.field);
}

std::string MASKEDIT(std::string& value, const std::string& mask, int case_mode, int pass, int mode,
                     int foreground, int background, int& exit) {
    std::string data = edit_mask_field(value, mask, case_mode, pass, mode, foreground, background, exit);
    data.erase(std::remove(data.begin(), data.end(), '\xFF'), data.end());
    value = base::trim_field(value);
    const auto first = data.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return data.substr(first, data.find_last_not_of(' ') - first + 1);
}

}  // namespace ui
