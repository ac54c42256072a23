/*
 * Keeps the text of an input field whose mask mixes typed positions with fixed characters. slots
 * lists the positions in cells that can be typed into, and slot is the cursor's place in that
 * list, so moving and shifting step over the fixed characters. With mask "99/99" the slots are 0,
 * 1, 3, 4, and the value "1225" shows as "12/25" while mask_data gives "1225" back.
 */
#include "ui/widgets/mask_field.h"

#include <algorithm>

namespace widgets {

namespace {

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

unsigned char upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

int slot_count(const MaskField& f) { return static_cast<int>(f.slots.size()); }

char& slot_cell(MaskField& f, int i) {
    return f.cells[static_cast<std::size_t>(f.slots[static_cast<std::size_t>(i)])];
}

}  // namespace

bool mask_accepts(char mask_char, unsigned char key) {
    const unsigned char m = static_cast<unsigned char>(mask_char);
    // Compared by character code, so '5' takes 0 to 5 and also lower codes such as blank, minus
    // and backspace (8).
    if (m >= '0' && m <= '9') return key <= m;
    switch (m) {
        case '@':
            return is_letter(key) || key == ' ' || key == 8;
        case '!':
            return true;
        case '*':
            return upper(key) == 'Y' || upper(key) == 'N' || key == ' ';
        case '|':
            return upper(key) == 'M' || upper(key) == 'F' || key == ' ';
        default:
            return false;
    }
}

bool is_accepting(char mask_char) {
    return (mask_char >= '0' && mask_char <= '9') || mask_char == '@' || mask_char == '!' ||
           mask_char == '*' || mask_char == '|';
}

MaskField make_mask_field(const std::string& mask, const std::string& value) {
    MaskField f;
    f.mask = mask;
    f.cells = mask;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // A "~" is fixed too but shows as a blank; other fixed characters show as themselves.
        if (is_accepting(mask[i]))
            f.slots.push_back(static_cast<int>(i));
        else if (mask[i] == '~')
            f.cells[i] = ' ';
    }
    load_mask_value(f, value);
    return f;
}

void load_mask_value(MaskField& f, const std::string& value) {
    // Missing characters become blanks and surplus ones are ignored; the mask is not consulted.
    for (int i = 0; i < slot_count(f); ++i)
        slot_cell(f, i) =
            static_cast<std::size_t>(i) < value.size() ? value[static_cast<std::size_t>(i)] : ' ';
}

std::string mask_data(const MaskField& f) {
    std::string out;
    for (int idx : f.slots) out += f.cells[static_cast<std::size_t>(idx)];
    return out;
}

int mask_cursor(const MaskField& f) {
    return f.slots.empty() ? 0 : f.slots[static_cast<std::size_t>(f.slot)];
}

bool type_mask_char(MaskField& f, unsigned char key) {
    if (f.slots.empty() || !mask_accepts(f.mask[static_cast<std::size_t>(mask_cursor(f))], key)) return false;
    if (f.insert) {
        // Runs from the end down, so each character is copied before it is overwritten: X typed at
        // the B of "ABCD" gives "AXBC" and D is lost.
        for (int i = slot_count(f) - 1; i > f.slot; --i) slot_cell(f, i) = slot_cell(f, i - 1);
    } else if (!f.touched) {
        // The first key typed over a loaded value replaces all of it, starting at the first slot.
        load_mask_value(f, "");
        f.slot = 0;
    }
    slot_cell(f, f.slot) = static_cast<char>(key);
    f.touched = true;
    move_mask_right(f);
    return true;
}

bool backspace_mask(MaskField& f, unsigned char key) {
    if (f.slots.empty() || !mask_accepts(f.mask[static_cast<std::size_t>(mask_cursor(f))], key)) return false;
    // The character under the cursor goes and the cursor steps back, so on a
    // full field, where the cursor rests on the last character, that one goes.
    if (f.slot > 0) {
        slot_cell(f, f.slot) = ' ';
        --f.slot;
    }
    // On the first slot nothing is erased, yet the key counts as taken.
    return true;
}

void delete_mask_char(MaskField& f) {
    if (f.slots.empty()) return;
    for (int i = f.slot; i + 1 < slot_count(f); ++i) slot_cell(f, i) = slot_cell(f, i + 1);
    slot_cell(f, slot_count(f) - 1) = ' ';
}

void move_mask_left(MaskField& f) { f.slot = std::max(0, f.slot - 1); }

// Stops on the last slot, or on 0 when there are no slots.
void move_mask_right(MaskField& f) { f.slot = std::min(std::max(0, slot_count(f) - 1), f.slot + 1); }

void move_mask_home(MaskField& f) { f.slot = 0; }

void move_mask_end(MaskField& f) {
    // Blanks inside the text do not stop the search: "1 2 " in four slots has its last character
    // at index 2, so the cursor goes to 3. A blank field gives 0.
    int last = -1;
    for (int i = 0; i < slot_count(f); ++i)
        if (slot_cell(f, i) != ' ') last = i;
    f.slot = std::min(std::max(0, slot_count(f) - 1), last + 1);
}

void clear_mask(MaskField& f) {
    load_mask_value(f, "");
    f.slot = 0;
}

}  // namespace widgets
