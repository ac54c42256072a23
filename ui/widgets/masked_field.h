#pragma once
// The masked field editor (MASKEDIT).
#include <string>

namespace widgets {

// What happens to typed letters.
enum class CaseMode : int { kAsTyped = 0, kCapitals = 1, kSmall = 2 };

// A fixed-width field laid out by a mask (see mask_field.h), edited where the
// text cursor stands. Enter always ends the input.
struct MaskedField {
    std::string mask{};
    CaseMode case_mode = CaseMode::kAsTyped;
    bool extended_keys_end = false;  // an extended key the field has no use for ends the input
    bool esc_ends = true;            // else Esc only puts the entry text back
    bool tab_ends = true;
    int foreground = 7;  // the field's colours; shown swapped while it is edited
    int background = 0;
};

// Edits the field. exit_key: Enter, Tab or Esc, or the extended key (see
// keys.h) that ended the input. Returns the data positions' text, trimmed and
// without character 255; value is left holding its entry text, trimmed.
std::string edit_masked_field(const MaskedField& field, std::string& value, int& exit_key);

// The same editor, returning the data positions exactly as edited (one
// character per position, blanks kept), for callers that read them by place.
std::string edit_masked_field_cells(const MaskedField& field, const std::string& value, int& exit_key);

}  // namespace widgets
