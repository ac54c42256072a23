#pragma once
// lay_into_picture (STRFMT): text laid into a picture of placeholders.
#include <string>

namespace base {

// Lays text into a picture: "#", "9" and "*" take the next character (blank,
// "0" and "*" once the text is used up), "," stays only while text remains,
// anything else is copied. Walking from the right right-aligns the text.
std::string lay_into_picture(const std::string& picture, const std::string& text, bool from_right);

}  // namespace base
