/*
 * Checks how a terminal is recognised and what is then sent to it, using byte strings alone, with
 * no terminal opened. read_answers() sorts raw reply bytes into ProbeAnswers, and abilities()
 * joins these with a TerminalEnv to decide on colours and the cursor colour. The environment is
 * read in one test only; elsewhere the flags are set by hand. The rest covers the text of the
 * questions and of the palette.
 */
#include "ui/platform/terminal/terminal_probe.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace {

using namespace platform::terminal;

// The answers of real terminals to probe_questions(), recorded under Xvfb
// (xterm 379, st, rxvt-unicode 9.30, kitty 0.26.5, alacritty 0.11).
TEST(TerminalProbe, AnswersOfEachTerminal) {
    // What read_answers() must make of the bytes. Without an answer colours is 0, version empty
    // and da2 -1, because 0 is a real da2 answer (alacritty's). rest holds bytes that are no
    // answer, such as typed keys, so they are not lost.
    struct Case {
        const char* terminal;
        std::string bytes;
        int colours;
        const char* version;
        int da2;
        bool complete;
        const char* rest;
    };
    // da2 is the first number of the ESC [ > reply: 41 from 41;379;0. complete needs the ESC [ ?
    // ... c reply. In the cut-off row the half reply 41;37 gives neither a da2 nor any rest.
    const Case cases[] = {
        {"xterm", "\x1bP>|XTerm(379)\x1b\\\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", 0,
         "XTerm(379)", 41, true, ""},
        {"st", "\x1b[?6c", 0, "", -1, true, ""},
        {"rxvt-unicode", "\x1b[>85;95;0c\x1b[?1;2c", 0, "", 85, true, ""},
        {"kitty",
         "\x1bP1+r636f6c6f7273=323536\x1b\\\x1bP0+r524742\x1b\\\x1bP0+r4373\x1b\\\x1bP>|kitty(0.26.5)\x1b\\"
         "\x1b[>1;4000;26c\x1b[?62;c",
         256, "kitty(0.26.5)", 1, true, ""},
        {"alacritty", "\x1b[>0;1700;1c\x1b[?6c", 0, "", 0, true, ""},
        {"keys typed while it answers", "\x1b[?6cab\x1b[A", 0, "", -1, true, "ab\x1b[A"},
        {"not all there yet", "\x1bP>|XTerm(379)\x1b\\\x1b[>41;37", 0, "XTerm(379)", -1, false, ""},
        {"nothing", "", 0, "", -1, false, ""},
    };
    for (const Case& c : cases) {
        const ProbeAnswers a = read_answers(c.bytes);
        EXPECT_EQ(a.colours, c.colours) << c.terminal;
        EXPECT_EQ(a.version, c.version) << c.terminal;
        EXPECT_EQ(a.da2, c.da2) << c.terminal;
        EXPECT_EQ(a.complete, c.complete) << c.terminal;
        EXPECT_EQ(a.rest, c.rest) << c.terminal;
    }
    // Index 3 is the kitty row, so a row added above it shifts these two checks. Its replies
    // starting with 0+r are refusals and must not count as support.
    EXPECT_FALSE(read_answers(cases[3].bytes).rgb) << "kitty does not answer RGB";
    EXPECT_FALSE(read_answers(cases[3].bytes).cursor_colour) << "kitty's entry has no Cs";
    EXPECT_TRUE(read_answers("\x1bP1+r524742=382f382f38\x1b\\\x1b[?6c").rgb);
}

// The last question is the one whose reply marks the answers complete. A question placed after it
// could still be unanswered when reading stops.
TEST(TerminalProbe, QuestionsEndWithTheOneEveryTerminalAnswers) {
    const std::string q = probe_questions();
    EXPECT_NE(q.find("\x1bP+q636f6c6f7273\x1b\\"), std::string::npos) << "XTGETTCAP colors";
    EXPECT_NE(q.find("\x1b[>0q"), std::string::npos) << "XTVERSION";
    EXPECT_NE(q.find("\x1b[>c"), std::string::npos) << "DA2";
    EXPECT_EQ(q.substr(q.size() - 3), "\x1b[c");
}

// What a terminal takes, from its answers or the variables it sets; the
// variables seen inside tmux or GNU screen are the outer terminal's.
TEST(TerminalProbe, AbilitiesFromAnswersAndVariables) {
    // Expected result of abilities(). Here colours is 0 unless 256 are known: a terminal that
    // tells of eight also gives 0.
    struct Case {
        const char* what;
        std::string answers;
        TerminalEnv env;
        int colours;
        bool truecolour;
        bool cursor_colour;
    };
    // Rows with empty answers test the variables alone, and rows with {} test the answers alone.
    // The last two repeat variables that worked above, now with multiplexer set, and must yield
    // nothing.
    const Case cases[] = {
        {"xterm by XTVERSION", "\x1bP>|XTerm(379)\x1b\\\x1b[?64c", {}, 256, false, true},
        {"xterm by DA2", "\x1b[>41;379;0c\x1b[?64c", {}, 256, false, true},
        {"xterm by XTERM_VERSION", "", {.xterm = true}, 256, false, true},
        {"rxvt-unicode by DA2", "\x1b[>85;95;0c\x1b[?1;2c", {}, 256, false, false},
        {"mlterm by DA2", "\x1b[>24;279;0c\x1b[?63c", {}, 256, false, false},
        {"mlterm by MLTERM", "", {.mlterm = true}, 256, false, false},
        {"kitty by XTVERSION", "\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62c", {}, 256, true, true},
        {"kitty by KITTY_WINDOW_ID", "", {.kitty = true}, 256, true, true},
        {"VTE by VTE_VERSION", "", {.vte = true}, 256, true, true},
        {"konsole by KONSOLE_VERSION", "", {.konsole = true}, 256, true, false},
        {"XTGETTCAP alone",
         "\x1bP1+r636f6c6f7273=323536\x1b\\\x1bP1+r4373=1b5d31323b\x1b\\\x1b[?6c",
         {},
         256,
         false,
         true},
        {"eight colours told", "\x1bP1+r636f6c6f7273=38\x1b\\\x1b[?6c", {}, 0, false, false},
        {"st, which says nothing", "\x1b[?6c", {}, 0, false, false},
        {"XTERM_VERSION inside tmux", "", {.xterm = true, .multiplexer = true}, 0, false, false},
        {"KITTY_WINDOW_ID inside screen", "", {.kitty = true, .multiplexer = true}, 0, false, false},
    };
    for (const Case& c : cases) {
        const Abilities a = abilities(read_answers(c.answers), c.env);
        EXPECT_EQ(a.colours, c.colours) << c.what;
        EXPECT_EQ(a.truecolour, c.truecolour) << c.what;
        EXPECT_EQ(a.cursor_colour, c.cursor_colour) << c.what;
    }
}

TEST(TerminalProbe, VariablesOfTheTerminalAndOfTheMultiplexer) {
    ScopedEnv xterm("XTERM_VERSION", "XTerm(379)");
    ScopedEnv tmux("TMUX", "");
    ScopedEnv sty("STY", "1234.pts-0.host");
    // Both flags come back set: terminal_env() only reports what it finds, and it is abilities()
    // that disregards xterm inside a multiplexer.
    const TerminalEnv env = terminal_env();
    EXPECT_TRUE(env.xterm);
    EXPECT_TRUE(env.multiplexer) << "STY: inside GNU screen";
}

// The palette of last resort: the PC's 16 colours in the terminal's order
// (red and blue swapped), and the reset that gives the terminal its own.
TEST(TerminalProbe, PcPaletteAndItsReset) {
    const std::string osc = pc_palette(false);
    EXPECT_EQ(osc.substr(0, 4), "\x1b]4;");
    // Red and blue are bits that trade places: PC colour 4 (100) becomes 1 (001), and brown, 6
    // (110), becomes 3 (011). The leading ";" keeps entry 11 from matching as 1.
    EXPECT_NE(osc.find(";1;rgb:aa/00/00;"), std::string::npos) << "terminal red is PC colour 4";
    EXPECT_NE(osc.find(";4;rgb:00/00/aa;"), std::string::npos) << "terminal blue is PC colour 1";
    EXPECT_NE(osc.find(";3;rgb:aa/55/00;"), std::string::npos) << "brown";
    EXPECT_NE(osc.find(";7;rgb:aa/aa/aa;"), std::string::npos);
    EXPECT_NE(osc.find(";15;rgb:ff/ff/ff"), std::string::npos);
    EXPECT_EQ(osc.back(), '\x07');
    EXPECT_EQ(palette_reset(false), "\x1b]104\x07");
    // The console form has one hex digit for the entry, then six for the colour, with no
    // separators: P7aaaaaa is entry 7 in aaaaaa. The reset must be asked for with the same flag,
    // as the two forms differ.
    const std::string console = pc_palette(true);
    EXPECT_NE(console.find("\x1b]P7aaaaaa"), std::string::npos);
    EXPECT_NE(console.find("\x1b]Pfffffff"), std::string::npos);
    EXPECT_NE(console.find("\x1b]P1aa0000"), std::string::npos);
    EXPECT_EQ(palette_reset(true), "\x1b]R");
}

}  // namespace
