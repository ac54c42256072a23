/*
 * Sorts exit keys by length: one character is a key, three to five may be a click.
 */
#include "ui/widgets/exit_key.h"

#include <charconv>

namespace widgets {

namespace {

bool parse_number(const std::string& s, std::size_t from, std::size_t to, int& out) {
    if (from >= to) return false;
    const auto res = std::from_chars(s.data() + from, s.data() + to, out);
    return res.ec == std::errc() && res.ptr == s.data() + to;
}

}  // namespace

int decode_exit_key(const std::string& exit_key, int& row, int& column) {
    if (exit_key.size() == 1) {
        const int c = static_cast<unsigned char>(exit_key[0]);
        // Enter, 13, stays 13; Shift-Tab, 15, gives -15 and scan code 72 gives -72, so -1 is left
        // for clicks.
        return (c == 15 || c > 31) ? -c : c;
    }
    if (exit_key.size() < 3 || exit_key.size() > 5) return 0;
    const auto colon = exit_key.find(':');
    if (colon == std::string::npos) return 0;
    int r = 0;
    int c = 0;
    if (!parse_number(exit_key, 0, colon, r) || !parse_number(exit_key, colon + 1, exit_key.size(), c))
        return 0;
    // Written only when both numbers parse, so a failure leaves the caller's values.
    row = r;
    column = c;
    return -1;
}

}  // namespace widgets
