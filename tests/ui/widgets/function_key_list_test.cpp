/*
 * Tests the key list without a screen: parse_fkey_list turns text into entries, and layout_fkeys
 * picks those a selector asks for and returns a row and placed keys. The file's entries are gone
 * through first and the built-in table after them, so the order of the keys follows the tables and
 * not the selector. Passing {} as the list leaves the built-in table alone.
 */
#include "ui/widgets/function_key_list.h"

#include <gtest/gtest.h>

namespace {

using widgets::FkeyPlacement;

TEST(FkeyList, ParsesInputRuleFields) {
    // Seven lines give four entries: the empty line, the one with too few fields and the one
    // without a code are dropped. Quotes protect a comma inside a field, blanks around fields are
    // cut, and the last line needs no line end.
    const auto entries = widgets::parse_fkey_list(
        "1,F1,Accept,1\r\n"
        "\"K\", \"a, b\" , \"Lbl\",  12\n"
        "  x ,  cap  ,label  ,7\n"
        "\n"
        "short,line\n"
        ",nocode,x,3\n"
        "G,\"[12]\",,0");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].code, "1");
    EXPECT_EQ(entries[0].cap, "F1");
    EXPECT_EQ(entries[0].label, "Accept");
    EXPECT_EQ(entries[0].column, 1);
    EXPECT_EQ(entries[1].cap, "a, b");
    EXPECT_EQ(entries[1].label, "Lbl");
    EXPECT_EQ(entries[1].column, 12);
    EXPECT_EQ(entries[2].code, "x");
    EXPECT_EQ(entries[2].cap, "cap");
    EXPECT_EQ(entries[2].label, "label");
    EXPECT_EQ(entries[3].cap, "[12]");
    EXPECT_EQ(entries[3].label, "");
}

TEST(FkeyList, BuiltinOkCancelPadsTheShorterText) {
    // Cap and label are made equally long. "Esc" in six places gets one blank before and two
    // after, the odd one going to the right; "Ok" in four gets one on each side.
    const auto bar = widgets::layout_fkeys("oC", {});
    EXPECT_EQ(bar.row, 23);
    ASSERT_EQ(bar.keys.size(), 2u);
    // Drawn in table order: Esc first.
    EXPECT_EQ(bar.keys[0].cap, " Esc  ");
    EXPECT_EQ(bar.keys[0].label, "Cancel");
    EXPECT_EQ(bar.keys[0].column, 75);
    EXPECT_EQ(bar.keys[1].cap, "\x11\xC4\xC4\xD9");
    EXPECT_EQ(bar.keys[1].label, " Ok ");
    EXPECT_EQ(bar.keys[1].column, 51);
}

TEST(FkeyList, MoveArrowsAndRowPrefix) {
    auto bar = widgets::layout_fkeys("AoC", {});
    ASSERT_EQ(bar.keys.size(), 3u);
    EXPECT_EQ(bar.keys[0].cap, "\x18  \x19");
    EXPECT_EQ(bar.keys[0].label, "Move");
    EXPECT_EQ(bar.keys[0].column, 70);
    bar = widgets::layout_fkeys("a", {});
    EXPECT_EQ(bar.keys.at(0).cap, "\x18\x1A\x1B\x19");
    bar = widgets::layout_fkeys("+24F", {});
    EXPECT_EQ(bar.row, 24);
    ASSERT_EQ(bar.keys.size(), 1u);
    // The literal is split because "E" is a hexadecimal digit and would be read as part of the
    // \xD9 escape.
    EXPECT_EQ(bar.keys[0].cap,
              "\x11\xC4\xC4\xD9"
              "Enter");
    EXPECT_EQ(bar.keys[0].label, "Continue ");
    // A row prefix with no codes after it places no keys.
    EXPECT_TRUE(widgets::layout_fkeys("+24", {}).keys.empty());
    EXPECT_TRUE(widgets::layout_fkeys("", {}).keys.empty());
}

TEST(FkeyList, FileDefinitionWinsAndIsDrawnOnce) {
    // The first line for "C" wins over the later one. "Z" precedes "o" although the selector has
    // them the other way round, because the file is finished before the built-in table starts.
    const auto file = widgets::parse_fkey_list("C,Esc,Back,40\nC,Esc,Later,60\nZ,Zz,Zed,10\n");
    const auto bar = widgets::layout_fkeys("CoZ", file);
    ASSERT_EQ(bar.keys.size(), 3u);
    EXPECT_EQ(bar.keys[0].label, "Back");
    EXPECT_EQ(bar.keys[0].column, 40);
    EXPECT_EQ(bar.keys[1].code, 'Z');
    EXPECT_EQ(bar.keys[2].code, 'o');  // from the built-in table
}

TEST(FkeyList, GroupsExpandIntoLaterEntries) {
    // The bracketed cap of "G" stands for the codes 1, o and Z. The "Early" line has already been
    // passed when "G" adds them, so "1" is first met at "Late".
    const auto file = widgets::parse_fkey_list("1,F1,Early,1\nG,[1oZ],,0\n1,F1,Late,5\nZ,Zz,Zed,10\n");
    const auto bar = widgets::layout_fkeys("G", file);
    ASSERT_EQ(bar.keys.size(), 3u);
    EXPECT_EQ(bar.keys[0].label, "Late");  // the group's letters are looked up after it
    EXPECT_EQ(bar.keys[1].code, 'Z');
    EXPECT_EQ(bar.keys[2].code, 'o');
}

TEST(FkeyList, UndefinedAndOffScreenCodesAreNotDrawn) {
    // "Wide" is padded to the five characters of "Label", so from column 78 it would end at 82.
    // Column 0 lies left of the screen, and "X" is defined nowhere.
    const auto file = widgets::parse_fkey_list("W,Wide,Label,78\nV,V,Zero,0\n");
    EXPECT_TRUE(widgets::layout_fkeys("WVX", file).keys.empty());
    // A row that would put the labels off the screen falls back to row 23.
    EXPECT_EQ(widgets::layout_fkeys("+25o", {}).row, 23);
}

}  // namespace
