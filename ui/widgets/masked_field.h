#pragma once
#include <string>

namespace ui {

// Edits a fixed-width field laid out by a mask (see mask_field.h) where the
// text cursor stands. case_mode 1 capitalises typed letters, 2 makes them
// small; pass non-zero lets any other extended key end the input; mode 1 lets
// Esc end it, 2 Tab, 3 both. exit: 13 Enter, 9 Tab, 27 Esc, or minus the scan
// code of the extended key. Returns the data positions' text, trimmed and
// without character 255; value is left holding its entry text, trimmed.
std::string MASKEDIT(std::string& value, const std::string& mask, int case_mode, int pass, int mode,
                     int foreground, int background, int& exit);

// The same editor, returning the data positions exactly as edited (one
// character per position, blanks kept), for callers that read them by place.
std::string edit_mask_field(const std::string& value, const std::string& mask, int case_mode, int pass,
                            int mode, int foreground, int background, int& exit);

}  // namespace ui
