/*
 * Converts text between code page 437 and UTF-8 through one table of 256 code points and a reverse
 * index built from it at compile time. Going to UTF-8, each byte is looked up and encoded; going
 * back, each character is decoded and searched for, and is dropped if it has no code.
 */
#include "base/cp437.h"

namespace base {

namespace {

constexpr std::array<char32_t, 256> make_table() {
    std::array<char32_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = detail::kCp437Table[i];
    return t;
}

// Reverse lookup indexed by code point below U+2600, where nearly all of the
// table lies; the few symbols above it are searched.
constexpr auto kReverse = [] {
    // The value -1 marks a code point without a code; 0 could not, being a code itself.
    std::array<int, 0x2600> r{};
    for (auto& v : r) v = -1;
    for (int i = 1; i < 256; ++i) {
        char32_t u = detail::kCp437Table[i];
        // The lowest code wins when several share a character, and a blank can come only from
        // 0x20.
        if (u < r.size() && (i == 0x20 || u != 0x20) && r[u] < 0) r[u] = i;
    }
    // Printable ASCII maps to itself, whatever the loop above entered.
    for (int i = 0x20; i < 0x7F; ++i) r[i] = i;
    return r;
}();

}  // namespace

const std::array<char32_t, 256> kCp437ToUnicode = make_table();

char32_t unicode_of(unsigned char c) { return kCp437ToUnicode[c]; }

int cp437_from_unicode(char32_t u) {
    if (u < kReverse.size()) return kReverse[u];
    return detail::cp437_of(u);
}

void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // U+00E9 becomes the two bytes C3 A9.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string to_cp437(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // decode_utf8 moves i forward; the loop has no step of its own.
        int c = cp437_from_unicode(detail::decode_utf8(utf8, i));
        if (c >= 0) out += static_cast<char>(c);
    }
    return out;
}

std::string to_utf8(std::string_view cp437) {
    std::string out;
    for (char c : cp437) append_utf8(out, unicode_of(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace base
