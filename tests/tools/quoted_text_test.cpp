#include "tools/quoted_text.h"

#include <gtest/gtest.h>

namespace {

// What reaches a terminal: printable UTF-8 as it is, every byte that could
// start or take part in a control sequence as \xNN.
TEST(TerminalText, ControlCharactersAndBrokenUtf8AreShownAsEscapes) {
    struct Case {
        std::string in;
        std::string shown;
    };
    for (const Case& c : {
             Case{"plain words, 42 = 6 * 7", "plain words, 42 = 6 * 7"},
             Case{"Caf\xC3\xA9 \xE2\x96\xA0 \xF0\x9F\x8F\xA0", "Caf\xC3\xA9 \xE2\x96\xA0 \xF0\x9F\x8F\xA0"},
             Case{"\x1B[2J\x07\x7F", "\\x1B[2J\\x07\\x7F"},
             Case{std::string("a\0b", 3), "a\\x00b"},
             Case{"CSI \x9B"
                  "2J, as UTF-8 \xC2\x9B"
                  "2J",
                  "CSI \\x9B2J, as UTF-8 \\xC2\\x9B2J"},
             Case{"\x1B]52;c;ZXZpbA==\x07", "\\x1B]52;c;ZXZpbA==\\x07"},
             Case{"cut \xE2\x96", "cut \\xE2\\x96"},
             Case{"overlong \xC0\xAF, surrogate \xED\xA0\x80",
                  "overlong \\xC0\\xAF, surrogate \\xED\\xA0\\x80"},
             Case{"line\nbreak\ttab", "line\\x0Abreak\\x09tab"},
         }) {
        EXPECT_EQ(tools::terminal_text(c.in), c.shown) << c.shown;
    }
}

}  // namespace
