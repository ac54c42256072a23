/*
 * Draws function-key bars on the headless screen and reads the cells back, checking where captions
 * land, in what colours, and which key a click on one names. Each test passes a selector string to
 * show_function_keys. Captions come from an FKEY.LST in the current directory, else from one
 * beside the program, and codes not found there come from the built-in table. The fixture gives
 * both directories empty, and a test writes a list into one or both to see which source wins.
 */
#include "ui/widgets/function_key_bar.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "os/program_path.h"
#include "support/temp_dir.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/widgets/function_key_list.h"

namespace {

using namespace dialog_test;
using test_support::ChangeDir;
using test_support::TempDir;
using test_support::write_file;

// Runs in an empty current directory with the program placed in another
// empty directory, so that no FKEY.LST is found unless a test writes one.
class FunctionKeyBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        // The pattern's attributes differ from cell to cell, (24, 1) having 0x49, so a bar in one
        // even colour can only come from the drawing.
        fill_pattern();
        std::filesystem::create_directory(work.path() / "prog");
        std::filesystem::create_directory(work.path() / "cwd");
        // Only the directory part matters: the program file is never created.
        os::set_program_path((work.path() / "prog" / "ledgerwick").string());
        cwd = std::make_unique<ChangeDir>(work.path() / "cwd");
    }
    void TearDown() override {
        // The current directory is given up while the temporary tree still exists.
        cwd.reset();
        os::set_program_path("");
    }

    TempDir work;
    // Declared after work, so it is also destroyed before it.
    std::unique_ptr<ChangeDir> cwd;
};

TEST_F(FunctionKeyBarTest, OkCancelFromTheBuiltInTable) {
    // Read before drawing: the bar takes its colour from column 1 of the label row and spreads it
    // over both rows.
    const int label_attr = hl::attr_at(24, 1);
    widgets::show_function_keys("oC");
    EXPECT_EQ(row_text(23, 51, 54), "◄──┘");
    EXPECT_EQ(row_text(24, 51, 54), " Ok ");
    EXPECT_EQ(row_text(23, 75, 80), " Esc  ");
    EXPECT_EQ(row_text(24, 75, 80), "Cancel");
    EXPECT_EQ(hl::attr_at(23, 51), 0x70);
    EXPECT_EQ(hl::attr_at(23, 75), 0x70);
    EXPECT_EQ(hl::attr_at(24, 75), label_attr);
    EXPECT_EQ(row_text(23, 1, 50), std::string(50, ' '));
    EXPECT_EQ(hl::attr_at(23, 1), label_attr);
    widgets::show_function_keys("AoC");
    EXPECT_EQ(row_text(23, 70, 73), "↑  ↓");
    EXPECT_EQ(row_text(24, 70, 73), "Move");
}

TEST_F(FunctionKeyBarTest, EmptySelectorLeavesTwoBlankRows) {
    const int label_attr = hl::attr_at(24, 1);
    widgets::show_function_keys("");
    for (int row : {23, 24}) {
        EXPECT_EQ(row_text(row, 1, 80), std::string(80, ' '));
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(hl::attr_at(row, col), label_attr);
    }
}

TEST_F(FunctionKeyBarTest, RowPrefixMovesTheBar) {
    const platform::Screen before = platform::video();
    widgets::show_function_keys("+24F");
    EXPECT_EQ(row_text(24, 51, 59), "◄──┘Enter");
    EXPECT_EQ(row_text(25, 51, 59), "Continue ");
    // Cells are stored row by row from 0, so 24 * 80 is row 25, column 1, the label row of the
    // moved bar.
    EXPECT_EQ(hl::attr_at(25, 51), before[24 * 80].attr);
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(platform::cell(23, col), before[22 * 80 + col - 1]);
}

TEST_F(FunctionKeyBarTest, FileInCurrentDirectoryWinsOverTheBuiltInTable) {
    // The fields are code, key cap, label and column: this Esc goes to column 1, the built-in one
    // to column 75.
    write_file("FKEY.LST", "\"C\",\"Esc\",\"Back\",1\r\n");
    write_file(work.path() / "prog" / "FKEY.LST", "\"C\",\"Esc\",\"Other\",20\r\n");
    widgets::show_function_keys("oC");
    EXPECT_EQ(row_text(23, 1, 4), "Esc ");
    EXPECT_EQ(row_text(24, 1, 4), "Back");
    EXPECT_EQ(row_text(23, 75, 80), std::string(6, ' '));  // not drawn a second time
    // The list has no entry for o, so that caption still comes from the built-in table.
    EXPECT_EQ(row_text(23, 51, 54), "◄──┘");
}

TEST_F(FunctionKeyBarTest, ProgramDirectoryListWhenNoneInCurrentDirectory) {
    // The lower-case file name is found as well.
    write_file(work.path() / "prog" / "fkey.lst", "\"1\",\"F1\",\"Accept\",1\r\n");
    widgets::show_function_keys("1C");
    EXPECT_EQ(row_text(23, 1, 6), "  F1  ");
    EXPECT_EQ(row_text(24, 1, 6), "Accept");
    EXPECT_EQ(row_text(24, 75, 80), "Cancel");
}

TEST_F(FunctionKeyBarTest, ProjectListDrawsFileOnlyCodes) {
    std::filesystem::copy_file(std::filesystem::path(LW_SOURCE_DIR) / "share" / "FKEY.LST", "FKEY.LST");
    widgets::show_function_keys("IDL");
    // A cap is centred over its label, an odd blank going to the right: Del over Delete has one
    // blank before it and two after.
    EXPECT_EQ(row_text(23, 1, 17), "Ins   Del    F10 ");
    EXPECT_EQ(row_text(24, 1, 17), "Add  Delete  Find");
}

// A click on a key cap or on its label names that key, while the bar shows it.
TEST_F(FunctionKeyBarTest, ClickOnACaptionNamesItsKey) {
    std::filesystem::copy_file(std::filesystem::path(LW_SOURCE_DIR) / "share" / "FKEY.LST", "FKEY.LST");
    widgets::show_function_keys("IDL");
    struct Case {
        int row, col, code;
    };
    // Code 0 means no key: the gap between two caps, and the rows just above and below the bar.
    const Case cases[] = {
        {23, 1, platform::kIns},
        {24, 3, platform::kIns},
        {23, 8, platform::kDel},
        {24, 11, platform::kDel},
        {24, 15, platform::kF10},
        {23, 4, 0},
        {22, 1, 0},
        {25, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(widgets::function_key_at(c.row, c.col), c.code) << c.row << "," << c.col;
    platform::write_text("   ", 23, 1, 0x17);
    EXPECT_EQ(widgets::function_key_at(23, 1), 0) << "drawn over: no longer a key";
    widgets::show_function_keys("+24F");
    EXPECT_EQ(widgets::function_key_at(24, 15), 0) << "a caption without a key name";
}

TEST_F(FunctionKeyBarTest, EverySelectorIsDrawnAsLaidOut) {
    const std::filesystem::path list = std::filesystem::path(LW_SOURCE_DIR) / "share" / "FKEY.LST";
    std::filesystem::copy_file(list, "FKEY.LST");
    const auto entries = widgets::parse_fkey_list(test_support::read_file(list));
    for (const char* sel : {"120AQ", "120aQ", "12AC",  "12AC=", "12AC-", "12AC^", "12370AC", "120AC", "!2C",
                            "FC",    "SC",    "C",     "F^",    "BCo",   "+24F",  "l",       "L",     "IDL",
                            "7oC",   "7C",    "APNSQ", "ANPCS", "Ao",    "AoC",   "AFs",     "Ayn"}) {
        // Patterned afresh for each selector, so that the bar of the previous one can't pass for
        // this one.
        fill_pattern();
        widgets::show_function_keys(sel);
        const widgets::FkeyBar bar = widgets::layout_fkeys(sel, entries);
        // One byte per column, in CP437; converted to UTF-8 only for the comparison.
        std::string caps(80, ' '), labels(80, ' ');
        for (const auto& k : bar.keys) {
            caps.replace(static_cast<std::size_t>(k.column - 1), k.cap.size(), k.cap);
            labels.replace(static_cast<std::size_t>(k.column - 1), k.label.size(), k.label);
        }
        EXPECT_EQ(row_text(bar.row, 1, 80), base::to_utf8(caps)) << sel;
        EXPECT_EQ(row_text(bar.row + 1, 1, 80), base::to_utf8(labels)) << sel;
    }
}

}  // namespace
