/*
 * Writes bytes out one at a time inside double quotes, so A, NUL and a quote come out as
 * "A\x00\x22".
 */
#include "tools/quoted_text.h"

#include <cstdio>

#include "base/cp437.h"

namespace tools {

std::string quoted_bytes(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // A plain char may be signed, and bytes from 128 up would then test as below 32.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += base::to_utf8(std::string_view(&c, 1));
        }
    }
    return out + "\"";
}

}  // namespace tools
