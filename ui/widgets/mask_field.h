#pragma once
#include <string>
#include <vector>

namespace widgets {

// Whether the mask character takes a typed character (or Backspace, 8, and
// Delete, 127): a digit takes codes up to its own, "@" letters and blank, "!"
// anything, "*" Y/N/blank, "|" M/F/blank, "~" nothing.
bool mask_accepts(char mask_char, unsigned char key);

// Mask characters whose position holds data; every other character of a mask
// is fixed and shown as it is. A "~" position holds nothing and is skipped.
bool is_accepting(char mask_char);

// The field edit_masked_field edits: the cells as shown, and the data positions.
struct MaskField {
    std::string mask;
    std::string cells;       // one per mask character
    std::vector<int> slots;  // indices of the accepting positions, in order
    int slot = 0;            // the cursor, as an index into slots
    bool insert = false;
    bool touched = false;  // a key was taken: the first typed key no longer clears the field
};

MaskField make_mask_field(const std::string& mask, const std::string& value);

// Lays a value (cut or padded with blanks) into the data positions.
void load_mask_value(MaskField& f, const std::string& value);

// The data positions' characters, in order.
std::string mask_data(const MaskField& f);

// Cursor column within the field (0-based), or 0 when it has no data position.
int mask_cursor(const MaskField& f);

// Editing steps. type_mask_char is false when the position refuses the key.
bool type_mask_char(MaskField& f, unsigned char key);
bool backspace_mask(MaskField& f, unsigned char key);
void delete_mask_char(MaskField& f);
void move_mask_left(MaskField& f);
void move_mask_right(MaskField& f);
void move_mask_home(MaskField& f);
void move_mask_end(MaskField& f);
void clear_mask(MaskField& f);

}  // namespace widgets
