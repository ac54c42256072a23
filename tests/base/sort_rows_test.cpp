/*
 * Checks sorting of table rows by a chosen column and of plain string lists. Keys are compared as
 * text, byte by byte, and a row moves as a whole with its key. Both functions sort the given
 * vector in place.
 */
#include "base/sort_rows.h"

#include <gtest/gtest.h>

namespace {

using base::TableRow;

TEST(SortRows, KeepsEachRowsColumnsWithItsKey) {
    std::vector<TableRow> rows = {
        {"JOBS.KTB", "12,288", "06/15/26"},
        {"CONFIG.KTB", "318", "01/02/25"},
        {"YTD.KTB", "4,096", "06/14/26"},
        {"JOBNDX.KTB", "8,192", "06/15/26"},
    };
    // JOBNDX.KTB goes before JOBS.KTB because N comes before S in the fourth place.
    base::sort_rows(rows, 0);
    EXPECT_EQ(rows, (std::vector<TableRow>{
                        {"CONFIG.KTB", "318", "01/02/25"},
                        {"JOBNDX.KTB", "8,192", "06/15/26"},
                        {"JOBS.KTB", "12,288", "06/15/26"},
                        {"YTD.KTB", "4,096", "06/14/26"},
                    }));
    // The dates are compared as text from the month on. Two rows share 06/15/26, and their order
    // is left unchecked.
    base::sort_rows(rows, 2);
    EXPECT_EQ(rows.front(), (TableRow{"CONFIG.KTB", "318", "01/02/25"}));
    EXPECT_EQ(rows[1], (TableRow{"YTD.KTB", "4,096", "06/14/26"}));
}

TEST(SortRows, ComparesByCharacterCodes) {
    // Capitals before small letters, CP437 letters above 127 after both.
    std::vector<std::string> list = {"b",
                                     "\x81"
                                     "ber",
                                     "B",
                                     "a",
                                     "A",
                                     ""};
    // Bytes must compare as unsigned: as a signed char \x81 would be negative and sort before the
    // capitals. The empty string comes first.
    base::sort_strings(list);
    EXPECT_EQ(list, (std::vector<std::string>{"", "A", "B", "a", "b",
                                              "\x81"
                                              "ber"}));
}

TEST(SortRows, ShortRowsAndEdgeSizes) {
    std::vector<TableRow> none;
    base::sort_rows(none, 0);
    EXPECT_TRUE(none.empty());
    // The row with only "a" has no column 1; it is sorted as if that column were empty and so
    // comes first.
    std::vector<TableRow> rows = {{"b", "2"}, {"a"}, {"c", "1"}};
    base::sort_rows(rows, 1);
    EXPECT_EQ(rows, (std::vector<TableRow>{{"a"}, {"c", "1"}, {"b", "2"}}));
    // An already sorted list of many rows, as a directory read gives it.
    std::vector<std::string> many;
    // Starting at 100000 keeps every number at six digits, so text order and number order agree.
    for (int i = 0; i < 5000; ++i) many.push_back(std::to_string(100000 + i));
    std::vector<std::string> sorted = many;
    base::sort_strings(many);
    EXPECT_EQ(many, sorted);
}

}  // namespace
