/*
 * Feeds UTF-8 program output to a converter piece by piece and compares the joined result with the
 * exact CP437 bytes the screen should get.
 */
#include "maint/program_output_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pieces in, teletype text (CP437) out.
TEST(ProgramOutputText, LineEndsTabsAndCharactersAsADosScreenShowedThem) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::string shown;
    };
    const Case cases[] = {
        {"a line feed ends the line", {"adding: A.KTB\n"}, "adding: A.KTB\r\n"},
        {"carriage return and backspace stay", {"..##\b\b##\r100%"}, "..##\b\b##\r100%"},
        {"a tab goes to the next eighth column",
         {"\tzip warning\n", "ab\tc"},
         "        zip warning\r\nab      c"},
        {"a tab after a backspace counts from where the cursor is", {"abcdefgh\b\tx"}, "abcdefgh\b x"},
        {"UTF-8 becomes CP437", {"\xC2\xBD \xC3\xA9"}, "\xAB \x82"},
        {"a character cut between pieces waits for its end", {"x\xC2", "\xBD", "y"}, "x\xABy"},
        {"escape and other control bytes are left out", {"\x1b[1mbold\x01"}, "[1mbold"},
    };
    for (const Case& c : cases) {
        // A new converter for each case, because it remembers the column and any half-read
        // character from one piece to the next. In "ab\tc" the cursor stands at column 2 after
        // "ab", so the tab becomes six blanks and c lands at column 8.
        maint::ProgramOutputText text;
        std::string shown;
        for (const std::string& piece : c.pieces) shown += text.add(piece);
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

}  // namespace
