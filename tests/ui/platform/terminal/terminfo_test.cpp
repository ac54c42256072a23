#include "ui/platform/terminal/terminfo.h"

#include <gtest/gtest.h>

#include "ui/platform/keys.h"

namespace {

using namespace platform;
using namespace platform::terminal;

TEST(Terminfo, ColoursAndLineDrawingPerTerminal) {
    struct Case {
        const char* term;
        bool utf8;
        int colours;
        GlyphMode glyphs;
    };
    const Case cases[] = {
        {"xterm-256color", true, 16, GlyphMode::utf8},
        {"xterm", true, 8, GlyphMode::utf8},
        {"xterm-256color", false, 16, GlyphMode::acs},
        {"vt100", true, 0, GlyphMode::utf8},
        {"linux", true, 8, GlyphMode::acs},
        {"no-such-terminal-here", true, 0, GlyphMode::ascii},
    };
    for (const Case& c : cases) {
        TermInfo info = load_terminfo(c.term, -1, c.utf8);
        EXPECT_EQ(info.caps.colours, c.colours) << c.term;
        EXPECT_EQ(info.caps.glyphs, c.glyphs) << c.term;
    }
}

TEST(Terminfo, DeclaredKeysAndMouse) {
    TermInfo info = load_terminfo("xterm-256color", -1, true);
    EXPECT_TRUE(info.mouse);
    EXPECT_FALSE(info.enter_screen.empty());
    bool f1 = false;
    for (const auto& [seq, key] : info.keys) f1 = f1 || (seq == "\x1bOP" && key_code(key) == kF1);
    EXPECT_TRUE(f1);
}

TEST(Terminfo, GlyphModeRules) {
    EXPECT_EQ(glyph_mode("xterm", true, true), GlyphMode::utf8);
    EXPECT_EQ(glyph_mode("linux", true, true), GlyphMode::acs);
    EXPECT_EQ(glyph_mode("xterm", false, false), GlyphMode::ascii);
}

}  // namespace
