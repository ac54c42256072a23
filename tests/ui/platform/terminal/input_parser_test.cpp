#include "ui/platform/terminal/input_parser.h"

#include <gtest/gtest.h>

#include "ui/platform/keys.h"

namespace {

using namespace platform;
using namespace platform::terminal;

// Keys of a byte string as text: plain keys as themselves, extended keys as
// their toolkit code in brackets, Alt keys with a leading "A-".
std::string keys_of(std::string_view bytes, bool expire_after = false, const InputParser& start = {}) {
    InputParser p = start;
    std::vector<InputEvent> out;
    feed(p, bytes, out);
    if (expire_after) expire(p, out);
    std::string s;
    for (const auto& e : out) {
        if (e.kind != InputEvent::Kind::kKey) continue;
        if (e.alt) s += "A-";
        int code = key_code(e.key);
        s += code < 0 ? "[" + std::to_string(code) + "]" : e.key;
    }
    return s;
}

TEST(InputParser, EveryKeyVariant) {
    struct Case {
        const char* bytes;
        int code;
    };
    const Case cases[] = {
        {"\x1bOP", kF1},
        {"\x1b[11~", kF1},
        {"\x1b[[A", kF1},
        {"\x1b[1P", kF1},
        {"\x1bOQ", kF2},
        {"\x1b[12~", kF2},
        {"\x1b[[B", kF2},
        {"\x1bOR", kF3},
        {"\x1b[13~", kF3},
        {"\x1bOS", kF4},
        {"\x1b[14~", kF4},
        {"\x1b[[E", kF5},
        {"\x1b[15~", kF5},
        {"\x1b[17~", kF6},
        {"\x1b[18~", kF7},
        {"\x1b[19~", kF8},
        {"\x1b[20~", kF9},
        {"\x1b[21~", kF10},
        {"\x1b[H", kHome},
        {"\x1bOH", kHome},
        {"\x1b[1~", kHome},
        {"\x1b[7~", kHome},
        {"\x1b[F", kEnd},
        {"\x1bOF", kEnd},
        {"\x1b[4~", kEnd},
        {"\x1b[8~", kEnd},
        {"\x1b[A", kUp},
        {"\x1bOA", kUp},
        {"\x1b[B", kDown},
        {"\x1bOB", kDown},
        {"\x1b[C", kRight},
        {"\x1bOC", kRight},
        {"\x1b[D", kLeft},
        {"\x1bOD", kLeft},
        {"\x1b[5~", kPgUp},
        {"\x1b[6~", kPgDn},
        {"\x1b[2~", kIns},
        {"\x1b[3~", kDel},
        {"\x1b[P", kDel},  // st outside keypad-transmit mode: never F1
        {"\x1b[4h", kIns},
        {"\x1b[Z", kShiftTab},
        {"\x1b[1;5F", kCtrlEnd},
        {"\x1b[1;5H", kCtrlHome},
        {"\x1b[1;5D", kCtrlLeft},
        {"\x1b[1;5C", kCtrlRight},
        {"\x1b[6;5~", kCtrlPgDn},
        {"\x1b[5;5~", kCtrlPgUp},
        {"\x1b[1;2A", kUp},
        {"\r", kEnter},
        {"\t", kTab},
        {"\x7f", kBackspace},
        {"\x08", kBackspace},
        {"\x1bOM", kEnter},
    };
    for (const Case& c : cases) {
        std::string want = c.code < 0 ? "[" + std::to_string(c.code) + "]" : key_string(c.code);
        EXPECT_EQ(keys_of(c.bytes), want) << "bytes " << c.bytes + 1;
    }
}

// Ctrl+Space or Ctrl+@ sends a NUL byte; the PC gives that key as the extended
// key 3, so no field ever takes a NUL character and no wait reads it as 0.
TEST(InputParser, NulByteIsTheExtendedKeyThree) { EXPECT_EQ(keys_of(std::string_view("a\0b", 3)), "a[-3]b"); }

TEST(InputParser, AltLetterAndLoneEsc) {
    EXPECT_EQ(keys_of("\x1b"
                      "f"),
              "A-f");
    EXPECT_EQ(keys_of("\x1b"
                      "R"),
              "A-R");
    EXPECT_EQ(keys_of("\x1b"), "");  // waits for the Esc delay
    EXPECT_EQ(keys_of("\x1b", true), "\x1b");
    EXPECT_EQ(keys_of("\x1b\x1b", true), "\x1b\x1b");
    EXPECT_EQ(keys_of("\x1bO", true), "A-O");
    EXPECT_EQ(keys_of("\x1b[", true), "A-[");
    EXPECT_EQ(keys_of("\x1b\x1b[A"), "\x1b[-72]");
}

// A terminal that ignores the request for Esc-prefixed meta keys sends Alt with
// a character as that character plus 0x80; where the byte cannot be a
// character the user typed in the locale, it is Alt with the character.
TEST(InputParser, MetaBytesAreAltWhereTheyCannotBeTypedCharacters) {
    InputParser latin1;  // a one-byte locale with characters from 0xA0 (ISO 8859-1)
    latin1.utf8 = false;
    for (char32_t u = 0xA0; u <= 0xFF; ++u) latin1.upper_half[u - 0x80] = u;
    InputParser ascii;  // the C locale: no character above 0x7F
    ascii.utf8 = false;
    struct Case {
        const InputParser& parser;
        std::string bytes;
        bool expire;
        const char* want;
    };
    const InputParser utf8;
    const Case cases[] = {
        {utf8, "\xC3\xB2", false, "\x95"},          // ò typed, in UTF-8: CP437 149
        {utf8, "\xF2x", false, "A-rx"},             // a raw meta r, then x
        {utf8, "\xEAq", false, "A-jq"},             // a lead byte that nothing follows up
        {utf8, "\xC1\xE6\xB1", true, "A-AA-fA-1"},  // never a lead, then an unfinished one
        {utf8, "\xEA", false, ""},                  // may still become a character
        {utf8, "\xEA", true, "A-j"},                // the Esc delay passed: a meta key
        {utf8, "\x8D\x9B", false, ""},              // meta control characters are dropped
        {ascii, "\xEA\xF2", false, "A-jA-r"},
        {ascii, "\xB1\xE1", false, "A-1A-a"},
        {latin1, "\xF2", false, "\x95"},          // ò is a character of Latin-1
        {latin1, "\xE1\xC4", false, "\xa0\x8e"},  // á and Ä
        {latin1, "\x9Bx", false, "x"},            // no character: a meta Esc, dropped
    };
    for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes, c.expire, c.parser), c.want) << c.bytes;
}

TEST(InputParser, SequencesSplitAcrossReadsJoin) {
    InputParser p;
    std::vector<InputEvent> out;
    feed(p, "a\x1b[", out);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_TRUE(has_pending(p));
    feed(p, "21", out);
    feed(p, "~b", out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(key_code(out[1].key), kF10);
    EXPECT_EQ(out[2].key, "b");
    EXPECT_FALSE(has_pending(p));
}

TEST(InputParser, BadInputIsDroppedAndParsingGoesOn) {
    const std::pair<const char*, const char*> cases[] = {
        {"\x1b[99~x", "x"},                           // unknown final sequence
        {"\x1b[?1;2cx", "x"},                         // a terminal report
        {"\x1bP1+r636f6c6f7273=323536\x1b\\x", "x"},  // answers to questions
        {"\x1bP>|XTerm(388)\x1b\\x", "x"},
        {"\x1bP0$r\x1b\\x", "x"},
        {"\x1b]12;rgb:ffff/ffff/ffff\x07x", "x"},
        {"\x1bP1$r2 q\x1b[Ax", "[-72]x"},  // broken off by a key
        {"\x1bPx", "A-Px"},                // Alt+Shift+P is still a key
        {"\x1b[12\x1b[Ax", "[-72]x"},      // broken off by a new Esc
        {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22x", ""},
        {"\x1b[<0;5x", ""},  // bad mouse report
        {"\x80x", "x"},      // stray continuation byte
        {"\xC3", ""},        // truncated UTF-8 waits
    };
    for (const auto& [bytes, want] : cases) EXPECT_EQ(keys_of(bytes), want) << bytes + 1;
    EXPECT_EQ(keys_of("\xC3\xA9"), "\x82");    // é is CP437 130
    EXPECT_EQ(keys_of("\xE4\xB8\x80z"), "z");  // not in CP437: dropped
}

TEST(InputParser, OverlongSequenceIsDropped) {
    InputParser p;
    std::vector<InputEvent> out;
    feed(p, "\x1b[" + std::string(40, '1'), out);
    EXPECT_FALSE(has_pending(p));
    feed(p, "x", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key, "x");
}

TEST(InputParser, SgrMouseReports) {
    InputParser p;
    std::vector<InputEvent> out;
    feed(p, "\x1b[<0;3;2M\x1b[<32;5;4M\x1b[<0;6;4m\x1b[<2;80;25M\x1b[<64;1;1M\x1b[<1;1;1M", out);
    ASSERT_EQ(out.size(), 4u);
    auto is = [](const InputEvent& e, MouseAction a, int row, int col, int button) {
        return e.kind == InputEvent::Kind::kMouse && e.mouse_event.action == a && e.mouse_event.row == row &&
               e.mouse_event.col == col && (a == MouseAction::kMove || e.mouse_event.button == button);
    };
    EXPECT_TRUE(is(out[0], MouseAction::kPress, 2, 3, kLeftButton));
    EXPECT_TRUE(is(out[1], MouseAction::kMove, 4, 5, 0));
    EXPECT_TRUE(is(out[2], MouseAction::kRelease, 4, 6, kLeftButton));
    EXPECT_TRUE(is(out[3], MouseAction::kPress, 25, 80, kRightButton));
}

TEST(InputParser, DeclaredSequencesComeFirst) {
    InputParser p;
    p.declared = {{"\x1b[28~", key_string(kF1)}, {"\x1bOw", key_string(kEnd)}};
    std::vector<InputEvent> out;
    feed(p, "\x1b[28~\x1bO", out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(key_code(out[0].key), kF1);
    feed(p, "w", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(key_code(out[1].key), kEnd);
}

}  // namespace
