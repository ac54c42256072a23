#pragma once
// The question of a scalable font's size (FONTSIZE): "Scalable Font Size".
#include <string_view>

namespace prefs {

enum class FontMeasure { kPointSize, kPitch };

// Asks for the point size (a laser font) or the character pitch (a
// dot-matrix font) of the font named, in a two-digit field that starts with
// 12. Returns the number typed on Ok or F7, 0 on Cancel or Esc (and for an
// empty field). The screen is as before on return.
int ask_font_size(std::string_view font_name, FontMeasure measure);

}  // namespace prefs
