/*
 * Checks what load_terminfo works out for a terminal name: colours, glyph mode, keys, and the
 * strings for keypad mode and for the cursor's colour and shape. Three tests run down a table of
 * names and stream the name into a failure, so that the row is known. Expectations for stock names
 * rest on the terminfo entries installed on the machine, while one test compiles entries with tic
 * and points TERMINFO at them. colorterm_truecolour and glyph_mode are called directly, with no
 * entry loaded.
 */
#include "ui/platform/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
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
    // UTF-8 does not settle the glyphs by itself: linux still gets kAcs and an unknown name gets
    // kAscii, though both rows pass true. Colours are a separate matter, as vt100 has none and
    // keeps kUtf8.
    const Case cases[] = {
        {"xterm-256color", true, 256, GlyphMode::kUtf8},
        {"xterm", true, 8, GlyphMode::kUtf8},
        {"xterm-256color", false, 256, GlyphMode::kAcs},
        {"vt100", true, 0, GlyphMode::kUtf8},
        {"linux", true, 8, GlyphMode::kAcs},
        {"no-such-terminal-here", true, 0, GlyphMode::kAscii},
    };
    for (const Case& c : cases) {
        TermInfo info = load_terminfo(c.term, -1, c.utf8);
        EXPECT_EQ(info.colours, c.colours) << c.term;
        EXPECT_FALSE(info.truecolour) << c.term;
        EXPECT_EQ(info.caps.glyphs, c.glyphs) << c.term;
    }
}

TEST(Terminfo, DeclaredKeysAndMouse) {
    TermInfo info = load_terminfo("xterm-256color", -1, true);
    EXPECT_TRUE(info.mouse);
    EXPECT_FALSE(info.enter_screen.empty());
    bool f1 = false;
    // The flag is or-ed over the whole table, so neither the order of the keys nor a second
    // sequence for F1 matters.
    for (const auto& [seq, key] : info.keys) f1 = f1 || (seq == "\x1bOP" && key_code(key) == kF1);
    EXPECT_TRUE(f1);
}

// Entries of our own, compiled into a directory of their own with tic.
TEST(Terminfo, TruecolourAndCursorColourFromTheEntry) {
    test_support::TempDir dir;
    const std::string source = (dir / "lw.src").string();
    // A capability written before use= wins over the one use= brings in, so colors# replaces
    // xterm's count, and Cr@ cancels the inherited Cr while the rest of xterm-256color stays.
    // 0x1000000 is 16,777,216 colours.
    test_support::write_file(source,
                             "lw-direct|24-bit colour by number,\n\tcolors#0x1000000, use=xterm,\n"
                             "lw-rgb|24-bit colour by the RGB flag,\n\tRGB, colors#256, use=xterm,\n"
                             "lw-tc|24-bit colour by the Tc flag,\n\tTc, colors#256, use=xterm,\n"
                             "lw-cs|cursor colour but no reset,\n\tCr@, colors#256, use=xterm-256color,\n");
    // -x keeps the extended names RGB, Tc and Cr, which tic otherwise drops as unknown; -o puts
    // the result in the temporary directory and not in the user's own database.
    const std::string tic = "tic -x -o " + dir.str() + " " + source + " 2>/dev/null";
    if (std::system(tic.c_str()) != 0) GTEST_SKIP() << "tic (ncurses-bin) cannot compile a terminfo entry";
    // This directory holds only the lw- entries, so the xterm-256color and vt100 rows also need
    // the search to go on to the usual places.
    ScopedEnv terminfo("TERMINFO", dir.str().c_str());
    struct Case {
        const char* term;
        int colours;
        bool truecolour;
        const char* cursor_before;  // "" when the cursor colour is left alone
        const char* cursor_after;
        const char* cursor_reset;
    };
    // A direct-colour entry is reported as 256 colours with truecolour set, not with its own huge
    // count. lw-cs differs from xterm-256color by the missing reset alone, and that empties all
    // three cursor strings: a colour that could not be undone is not offered.
    const Case cases[] = {
        {"lw-direct", 256, true, "\x1b]12;", "\x07", "\x1b]112\x07"},
        {"lw-rgb", 256, true, "\x1b]12;", "\x07", "\x1b]112\x07"},
        {"lw-tc", 256, true, "\x1b]12;", "\x07", "\x1b]112\x07"},
        {"lw-cs", 256, false, "", "", ""},
        {"xterm-256color", 256, false, "\x1b]12;", "\x07", "\x1b]112\x07"},
        {"vt100", 0, false, "", "", ""},
    };
    for (const Case& c : cases) {
        TermInfo info = load_terminfo(c.term, -1, true);
        EXPECT_EQ(info.colours, c.colours) << c.term;
        EXPECT_EQ(info.truecolour, c.truecolour) << c.term;
        EXPECT_EQ(info.caps.cursor_colour_before, c.cursor_before) << c.term;
        EXPECT_EQ(info.caps.cursor_colour_after, c.cursor_after) << c.term;
        EXPECT_EQ(info.cursor_colour_reset, c.cursor_reset) << c.term;
    }
}

// Keypad-transmit mode and the cursor's shapes, only where the entry has them.
TEST(Terminfo, KeypadModeAndCursorShapes) {
    struct Case {
        const char* term;
        const char* keypad_on;
        const char* keypad_off;
        const char* insert;  // "" when no shape is ever sent
        const char* reset;
    };
    const Case cases[] = {
        {"xterm", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "\x1b[2 q", "\x1b[2 q"},
        {"st-256color", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "\x1b[2 q", "\x1b[2 q"},
        {"vte-256color", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "\x1b[2 q", "\x1b[1 q"},
        {"rxvt-unicode-256color", "\x1b=", "\x1b>", "", ""},
        {"mlterm", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "", ""},
        {"linux", "", "", "", ""},
    };
    for (const Case& c : cases) {
        TermInfo info = load_terminfo(c.term, -1, true);
        EXPECT_EQ(info.keypad_on, c.keypad_on) << c.term;
        EXPECT_EQ(info.keypad_off, c.keypad_off) << c.term;
        EXPECT_EQ(info.caps.cursor_insert_shape, c.insert) << c.term;
        // Both shapes come or neither does: 2 is a steady block for insert, 4 a steady underline
        // for overwrite.
        EXPECT_EQ(info.caps.cursor_overwrite_shape, *c.insert ? "\x1b[4 q" : "") << c.term;
        EXPECT_EQ(info.cursor_shape_reset, c.reset) << c.term;
    }
    TermInfo st = load_terminfo("st-256color", -1, true);
    bool del = false;
    // Terminfo lists the sequences keys send in keypad-transmit mode, so this table holds good
    // once keypad_on has been sent.
    for (const auto& [seq, key] : st.keys) del = del || (seq == "\x1b[3~" && key_code(key) == kDel);
    EXPECT_TRUE(del) << "st's Del in keypad-transmit mode";
}

TEST(Terminfo, ColortermSaysTruecolour) {
    EXPECT_TRUE(colorterm_truecolour("truecolor"));
    EXPECT_TRUE(colorterm_truecolour("24bit"));
    EXPECT_FALSE(colorterm_truecolour(""));
    EXPECT_FALSE(colorterm_truecolour("yes"));
    EXPECT_FALSE(colorterm_truecolour("256color"));
}

// The linux name beats UTF-8 here as it does for a loaded entry; with both flags false xterm comes
// down to ASCII.
TEST(Terminfo, GlyphModeRules) {
    EXPECT_EQ(glyph_mode("xterm", true, true), GlyphMode::kUtf8);
    EXPECT_EQ(glyph_mode("linux", true, true), GlyphMode::kAcs);
    EXPECT_EQ(glyph_mode("xterm", false, false), GlyphMode::kAscii);
}

}  // namespace
