// What terminals send for the keys and the mouse, fed to the input parser
// with the keys the terminal's entry declares: each must come out as the PC's
// key. Recorded from xterm, st, rxvt-unicode, kitty, alacritty, and tmux and
// GNU screen inside xterm (keys by xdotool under Xvfb), with and without
// keypad-transmit mode; VTE and konsole send xterm's sequences in both modes,
// as their terminfo entries declare for keypad-transmit mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/platform/keys.h"
#include "ui/platform/terminal/input_parser.h"
#include "ui/platform/terminal/terminfo.h"

namespace {

using namespace platform;
using namespace platform::terminal;

// One terminal in one keypad mode. Only term and bytes steer the test; terminal and mode just
// label a failure. A key added to kKeys needs its sequence at the same place in every row.
struct Recording {
    const char* terminal;
    // Picks the terminfo entry whose declared keys the parser gets. It can differ from the
    // terminal's name: st runs with st-256color.
    const char* term;  // its TERM
    // No smkx is sent here. The mode's effect is already in the bytes, and the parser is not told
    // which mode a row comes from.
    const char* mode;  // "keypad": after smkx
    // The keys in the order of kKeys, each ended by "|", then a left click.
    const char* bytes;
};

// Each terminal has a row for both modes because the same key may differ: xterm's Up is ESC [ A in
// one and ESC O A in the other, and st's Del goes from ESC [ P to ESC [ 3 ~. The literals are cut
// between \x1b and f because a hex escape takes all the hex digits that follow, so \x1bf would no
// longer be Esc and then f.
const Recording kRecordings[] = {
    {"xterm", "xterm", "normal",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1b[A|\x1b[B|\x1b[D|"
     "\x1b[C|\x1b[H|\x1b[F|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
    {"xterm", "xterm", "keypad",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1bOA|\x1bOB|\x1bOD|"
     "\x1bOC|\x1bOH|\x1bOF|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
    {"st", "st-256color", "normal",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1b[A|\x1b[B|\x1b[D|"
     "\x1b[C|\x1b[H|\x1b[4~|\x1b[5~|\x1b[6~|\x1b[4h|\x1b[P|\x1b[Z|\x1b"
     "f|\x1b[<0;5;2M\x1b[<0;5;2m"},
    {"st", "st-256color", "keypad",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1bOA|\x1bOB|\x1bOD|"
     "\x1bOC|\x1b[1~|\x1b[4~|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;2M\x1b[<0;5;2m"},
    {"rxvt-unicode", "rxvt-unicode-256color", "normal",
     "\x1b[11~|\x1b[12~|\x1b[13~|\x1b[14~|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1b[A|\x1b["
     "B|\x1b[D|\x1b[C|\x1b[7~|\x1b[8~|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;3;3M\x1b[<0;3;3m"},
    {"rxvt-unicode", "rxvt-unicode-256color", "keypad",
     "\x1b[11~|\x1b[12~|\x1b[13~|\x1b[14~|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1bOA|"
     "\x1bOB|\x1bOD|\x1bOC|\x1b[7~|\x1b[8~|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;3;3M\x1b[<0;3;3m"},
    {"tmux", "tmux-256color", "normal",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1b[A|\x1b[B|\x1b[D|"
     "\x1b[C|\x1b[1~|\x1b[4~|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
    {"tmux", "tmux-256color", "keypad",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1bOA|\x1bOB|\x1bOD|"
     "\x1bOC|\x1b[1~|\x1b[4~|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
    {"GNU screen", "screen-256color", "normal",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1b[A|\x1b[B|\x1b[D|"
     "\x1b[C|\x1b[1~|\x1b[4~|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
    {"GNU screen", "screen-256color", "keypad",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1bOA|\x1bOB|\x1bOD|"
     "\x1bOC|\x1b[1~|\x1b[4~|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
    {"kitty", "kitty", "normal",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1b[A|\x1b[B|\x1b[D|"
     "\x1b[C|\x1b[H|\x1b[F|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;4;2M\x1b[<0;4;2m"},
    {"kitty", "kitty", "keypad",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1bOA|\x1bOB|\x1bOD|"
     "\x1bOC|\x1bOH|\x1bOF|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;4;2M\x1b[<0;4;2m"},
    {"alacritty", "alacritty", "normal",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1b[A|\x1b[B|\x1b[D|"
     "\x1b[C|\x1b[H|\x1b[F|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;4;2M\x1b[<0;4;2m"},
    {"alacritty", "alacritty", "keypad",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1bOA|\x1bOB|\x1bOD|"
     "\x1bOC|\x1bOH|\x1bOF|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;4;2M\x1b[<0;4;2m"},
    {"VTE", "vte-256color", "normal",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1b[A|\x1b[B|\x1b[D|"
     "\x1b[C|\x1b[H|\x1b[F|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
    {"VTE", "vte-256color", "keypad",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1bOA|\x1bOB|\x1bOD|"
     "\x1bOC|\x1bOH|\x1bOF|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
    {"konsole", "konsole-256color", "normal",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1b[A|\x1b[B|\x1b[D|"
     "\x1b[C|\x1b[H|\x1b[F|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
    {"konsole", "konsole-256color", "keypad",
     "\x1bOP|\x1bOQ|\x1bOR|\x1bOS|\x1b[15~|\x1b[17~|\x1b[18~|\x1b[19~|\x1b[20~|\x1b[21~|\x1bOA|\x1bOB|\x1bOD|"
     "\x1bOC|\x1bOH|\x1bOF|\x1b[5~|\x1b[6~|\x1b[2~|\x1b[3~|\x1b[Z|\x1b"
     "f|\x1b[<0;5;3M\x1b[<0;5;3m"},
};

// F1-F10, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Shift-Tab.
const int kKeys[] = {kF1,   kF2,   kF3,    kF4,   kF5,  kF6,   kF7,   kF8,  kF9,  kF10,     kUp,
                     kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kShiftTab};

// Feeds each row whole to a parser, splits the events into keys and mouse reports, then compares
// the keys by position with kKeys. The separators show where each sequence ended: one that took a
// byte too many would swallow its "|", and one cut short would leave stray keys in front of it.
TEST(TerminalKeys, EveryTerminalsKeysInBothKeypadModes) {
    for (const Recording& r : kRecordings) {
        const std::string what = std::string(r.terminal) + " (" + r.mode + ")";
        // A new parser for each row, so neither the declared keys nor unfinished bytes of one
        // terminal reach the next.
        InputParser p;
        // Set before feed(), which tries declared sequences first. Terminfo entries describe
        // keypad-transmit mode by convention, so in the normal rows the parser must know a
        // sequence such as ESC [ A without help from the entry.
        p.declared = load_terminfo(r.term, -1, true).keys;
        std::vector<InputEvent> out;
        feed(p, r.bytes, out);
        // expire() is not called here, so an Esc or half a sequence held back for more bytes would
        // still be pending.
        EXPECT_FALSE(has_pending(p)) << what;
        std::vector<InputEvent> keys, mouse;
        // The conditional yields one of the two vectors itself, not a copy, so push_back fills the
        // right one. Order within each is kept, and the indexing below relies on it.
        for (InputEvent& e : out) (e.kind == InputEvent::Kind::kMouse ? mouse : keys).push_back(e);
        // With 21 keys, 44 key events are due: 42 for the keys and their separators, 2 for Alt+f
        // and its own. The size check has to stay ahead of the loop, as it keeps the indexes into
        // keys within bounds.
        const std::size_t n = std::size(kKeys);
        // Each key, its "|", then Alt+f and its "|".
        ASSERT_EQ(keys.size(), 2 * n + 2) << what;
        // Key i stands at 2 * i with its separator right after it: Home, index 14 in kKeys, is
        // keys[28] and its "|" is keys[29].
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(key_code(keys[2 * i].key), kKeys[i]) << what << ", key " << i + 1;
            // Each recorded sequence starts with Esc, which is also the prefix for Alt: ESC O P
            // must be F1, not Alt+O and then P.
            EXPECT_FALSE(keys[2 * i].alt) << what << ", key " << i + 1;
            EXPECT_EQ(keys[2 * i + 1].key, "|") << what << ", after key " << i + 1;
        }
        // This is keys[42]. The Esc before the f becomes the alt flag, not a key of its own.
        EXPECT_EQ(keys[2 * n].key, "f") << what;
        EXPECT_TRUE(keys[2 * n].alt) << what << ": Alt+f";
        ASSERT_EQ(mouse.size(), 2u) << what;
        EXPECT_EQ(mouse[0].mouse_event.action, MouseAction::kPress) << what;
        // Both reports carry button 0 and the same cell; the final letter alone, M or m, tells the
        // press from the release.
        EXPECT_EQ(mouse[1].mouse_event.action, MouseAction::kRelease) << what;
        for (const InputEvent& e : mouse) EXPECT_EQ(e.mouse_event.button, kLeftButton) << what;
        // Only equality is asked, since the clicks were recorded on different cells: row 3, column
        // 5 in xterm, but row 2, column 4 in kitty. The report gives the column first.
        EXPECT_EQ(mouse[0].mouse_event.row, mouse[1].mouse_event.row) << what;
        EXPECT_EQ(mouse[0].mouse_event.col, mouse[1].mouse_event.col) << what;
    }
}

}  // namespace
