/*
 * Edits one line of text in place on the screen until a key, a mouse release or Alt ends it.
 * edit_text_field draws the field and polls in a loop; on_key moves the cursor, deletes, or passes
 * a character to type_char, which asks field_accepts first. All of them work on one Field, whose
 * text never grows past the field length and whose position runs from 0 to the text's size. The
 * text comes back as edited whatever ended the loop, Esc included, so the caller must look at the
 * exit key to tell a cancel.
 */
#include "ui/widgets/text_field.h"

#include <algorithm>
#include <cctype>

#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "ui/widgets/cursor_shape.h"
#include "ui/widgets/mouse_calls.h"

namespace widgets {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A leading minus: only first, and only once.
bool minus_allowed(std::size_t pos, const std::string& text) {
    return pos == 0 && (text.empty() || text[0] != '-');
}

// Only the capital type letters count here, while field_accepts takes both cases: type "a" admits
// the same characters as "A" but leaves their case alone.
bool capitalises(const std::string& type) { return type == "A" || type == "X"; }

// The field as it is being edited.
struct Field {
    // A copy of the caller's options, in which edit_text_field raises a negative length to 0.
    TextField options;
    std::string text;
    std::size_t pos = 0;
    bool insert = false;

    int length() const { return options.length; }

    // One past the text: where typing appends and Backspace takes the last character.
    std::size_t after_text() const { return text.size(); }
    // End goes after the text but stays inside the field.
    std::size_t end_pos() const {
        // In a full field of 5 the text ends at position 5, one place beyond the field, but End
        // stops at 4, on the last character. Length 0 is handled apart, as length - 1 would be
        // negative.
        return length() > 0 ? std::min(text.size(), static_cast<std::size_t>(length() - 1)) : 0;
    }
};

void refuse(const Field& f) {
    if (f.options.beep) platform::error_beep();
}

void place_cursor(const Field& f) {
    platform::locate(f.options.row, f.options.column + static_cast<int>(f.pos));
    set_cursor_lines(f.insert ? f.options.insert_cursor : f.options.overwrite_cursor, 7);
}

void redraw(const Field& f) {
    std::string shown = f.text;
    // The text is never longer than the field, so this only pads with the fill character and cuts
    // nothing.
    shown.resize(static_cast<std::size_t>(f.length()), f.options.fill);
    platform::write_text(shown, f.options.row, f.options.column, f.options.edit_attr);
    place_cursor(f);
}

void type_char(Field& f, char c) {
    // The check sees the text as it was before the key, so with "-5" a second minus at position 0
    // is refused.
    if (!field_accepts(f.options.type, c, f.pos, f.text)) return refuse(f);
    const auto length = static_cast<std::size_t>(f.length());
    // Inserting and appending make the text longer and are refused when the field is full;
    // overwriting inside the text keeps its size and needs no such test.
    if (f.insert) {
        if (f.text.size() >= length) return refuse(f);
        f.text.insert(f.pos, 1, c);
    } else if (f.pos < f.text.size()) {
        f.text[f.pos] = c;
    } else {
        if (f.text.size() >= length) return refuse(f);
        f.text.push_back(c);
    }
    ++f.pos;
    redraw(f);
}

// Returns true when the key ends editing, with the exit key set.
bool on_key(Field& f, const std::string& key, std::string& exit_key) {
    // An extended key arrives as a zero byte followed by its scan code. The scan code alone
    // becomes the exit key.
    if (key.size() > 1 && key[0] == '\0') {
        const int code = platform::key_code(key);
        // Must come before the switch, which would otherwise use Left and Right to move the
        // cursor.
        if (f.options.arrows_end && (code == platform::kLeft || code == platform::kRight)) {
            exit_key = std::string(1, key[1]);
            return true;
        }
        switch (code) {
            case platform::kLeft:
                f.pos = f.pos > 0 ? f.pos - 1 : 0;
                break;
            case platform::kRight:
                f.pos = std::min(f.pos + 1, f.after_text());
                break;
            case platform::kHome:
                f.pos = 0;
                break;
            case platform::kEnd:
                f.pos = f.end_pos();
                break;
            case platform::kIns:
                f.insert = !f.insert;
                break;
            case platform::kDel:
                if (f.pos < f.text.size())
                    f.text.erase(f.pos, 1);
                else
                    refuse(f);
                break;
            // Any extended key without an editing meaning ends the field, which lets the caller
            // act on it.
            default:
                exit_key = std::string(1, key[1]);
                return true;
        }
        redraw(f);
        return false;
    }
    const char c = key[0];
    if (c == '\t' || c == '\r' || c == '\x1B') {
        exit_key = std::string(1, c);
        return true;
    }
    if (c == '\b') {
        if (f.pos == 0 || f.text.empty()) {
            refuse(f);
            return false;
        }
        // Backspace removes the character before the cursor, so the position moves back with it;
        // Del removes the one under the cursor and leaves the position alone.
        f.text.erase(f.pos - 1, 1);
        --f.pos;
        redraw(f);
        return false;
    }
    type_char(f, c);
    return false;
}

}  // namespace

bool field_accepts(const std::string& type, char key, std::size_t pos, const std::string& text) {
    if (type == "I" || type == "i") return is_digit(key);
    if (type == "W" || type == "w") return is_digit(key) || (key == '-' && minus_allowed(pos, text));
    if (type == "F" || type == "f")
        return is_digit(key) || key == '.' || (key == '-' && minus_allowed(pos, text));
    if (type == "A" || type == "a") return is_letter(key) || is_digit(key) || key == '-' || key == ' ';
    if (type == "B" || type == "b") return is_letter(key);
    if (type == "YN" || type == "yn") return key == 'Y' || key == 'y' || key == 'N' || key == 'n';
    // An empty type, "X" and unknown types take any character.
    return true;
}

std::string edit_text_field(const TextField& field, std::string& exit_key) {
    const int row = field.row;
    const int column = field.column;
    const int edit_attr = field.edit_attr;
    const std::int16_t mouse = field.mouse;
    int release_row = 0;
    int release_col = 0;
    mouse_hide(mouse);
    // The result is thrown away: a release left over from before would otherwise end editing at
    // once.
    mouse_left_released(mouse, release_row, release_col);
    Field f{field, field.text.substr(0, static_cast<std::size_t>(std::max(0, field.length)))};
    f.options.length = std::max(0, field.length);
    f.insert = field.insert;
    // Insert mode starts behind the text to append, overwrite mode on the first character to
    // replace it.
    f.pos = f.insert ? f.after_text() : 0;
    if (f.text.empty()) {
        platform::write_text(std::string(static_cast<std::size_t>(f.length()), field.fill), row, column,
                             edit_attr);
    } else {
        // A starting text is padded with blanks at first; the fill character appears behind it
        // with the first redraw.
        platform::write_text(std::string(static_cast<std::size_t>(f.length()), ' '), row, column, edit_attr);
        platform::write_text(f.text, row, column, edit_attr);
    }
    place_cursor(f);

    for (;;) {
        mouse_show(mouse);
        // Alt is tested before the keyboard is read and leaves exit_key untouched, so a caller
        // that wants to recognise this ending should clear exit_key beforehand.
        if (platform::alt_flag()) break;
        if (mouse_left_released(mouse, release_row, release_col)) {
            exit_key = std::to_string(release_row) + ":" + std::to_string(release_col);
            break;
        }
        std::string key;
        if (!platform::read_key_nowait(key)) {
            platform::idle(-1);
            continue;
        }
        // The pointer is hidden while the key changes the screen and shown again at the top of the
        // loop.
        mouse_hide(mouse);
        // Only one-byte keys are raised to capitals; changing an extended key could turn its scan
        // code into another.
        if (capitalises(field.type) && key.size() == 1)
            key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        if (on_key(f, key, exit_key)) break;
    }

    // Wipes the fill characters, then writes the text in its final colour.
    platform::write_text(std::string(static_cast<std::size_t>(f.length()), ' '), row, column, edit_attr);
    platform::write_text(f.text, row, column, field.exit_attr);
    platform::show_cursor(false);
    mouse_show(mouse);
    return f.text;
}

}  // namespace widgets
