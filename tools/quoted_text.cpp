/*
 * Turns bytes of unknown content into text for a terminal, with control bytes written as \xNN. Raw
 * CP437 bytes are converted one at a time, while UTF-8 is scanned by whole sequences measured with
 * printable_sequence. A byte that starts no such sequence is escaped alone and the scan goes on at
 * the next.
 */
#include "tools/quoted_text.h"

#include <cstdint>
#include <cstdio>

#include "base/cp437.h"

namespace tools {

namespace {

std::string escaped(unsigned char byte) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", byte);
    return buf;
}

// The length of the UTF-8 sequence of a code point from U+00A0 on that
// starts text, or 0 when text does not start with one.
std::size_t printable_sequence(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    // Bytes 0x80 to 0xC1 give 0: they are continuation bytes or could only start an overlong form.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (at(i) & 0x3F);
    }
    // The least code for each length shuts out overlong forms. For two bytes it is 0xA0, so C2 9B,
    // which decodes to the control U+009B, gives 0 and comes out as \xC2\x9B.
    const std::uint32_t least = length == 2 ? 0xA0 : length == 3 ? 0x800 : 0x10000;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= least && code <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

std::string quoted_bytes(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // Unsigned, so that bytes from 128 on are not negative and taken for control characters
        // below 32.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '"' || c == '\\') {
            out += escaped(u);
        } else {
            out += base::to_utf8(std::string_view(&c, 1));
        }
    }
    return out + "\"";
}

std::string terminal_text(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        const auto u = static_cast<unsigned char>(utf8[0]);
        std::size_t taken = 1;
        if (u >= 0x20 && u < 0x7F) {
            out += utf8[0];
        } else if (const std::size_t n = u >= 0x80 ? printable_sequence(utf8) : 0; n > 0) {
            out += utf8.substr(0, n);
            taken = n;
        } else {
            out += escaped(u);
        }
        utf8.remove_prefix(taken);
    }
    return out;
}

}  // namespace tools
