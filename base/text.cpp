/*
 * Trims text fields in an order that matters and compares two integers.
 */
#include "base/text.h"

namespace base {

namespace {
std::string_view strip_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
}  // namespace

std::string trim_field(std::string_view text) {
    std::string s(strip_blanks(text));
    while (!s.empty() && s.back() == '\0') s.pop_back();
    // The loop dropping characters 0 has already run, so "A" plus 255 keeps its new final
    // character 0.
    if (!s.empty() && static_cast<unsigned char>(s.back()) == 255) s.back() = '\0';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

int smaller_of(int a, int b) { return a < b ? a : b; }
int larger_of(int a, int b) { return a > b ? a : b; }

}  // namespace base
