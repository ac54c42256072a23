#pragma once
// One edit of a dialog field, and the key that ended it.
#include <string>

#include "ui/widgets/text_field.h"

namespace prefs {

// The key code of a click.
inline constexpr int kClick = -1;

struct FieldAnswer {
    std::string text;
    // The key code that ended the edit (see widgets::decode_exit_key); kClick
    // for a click, at row and column.
    int key = 0;
    int row = 0;
    int column = 0;
};

// Edits the field once. A key typed with Alt (the field ends at once while
// one waits) means nothing in a dialog: it is taken as its plain character
// and the edit goes on.
FieldAnswer edit_field(const widgets::TextField& field);

}  // namespace prefs
