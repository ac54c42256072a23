/*
 * Checks how a key string becomes an exit code: one character gives a key code, "row:col" gives -1
 * plus the position, and malformed strings give 0.
 */
#include "ui/widgets/exit_key.h"

#include <gtest/gtest.h>

namespace {

TEST(DecodeExitKey, DecodesKeysAndClicks) {
    // Control characters keep their code, except \x0F, which becomes -15. Printable ones are scan
    // codes and are negated: "H" is 72, so -72.
    struct {
        std::string key;
        int code;
    } cases[] = {
        {"\r", 13},  {"\t", 9}, {"\x1B", 27}, {"\x0F", -15}, {"H", -72}, {";", -59}, {"D", -68},
        {"\x05", 5}, {"", 0},   {"ab", 0},    {"123456", 0}, {"abc", 0}, {"1:", 0},  {"x:40", 0},
    };
    for (const auto& c : cases) {
        // 99 is a marker: row and column must stay untouched for keys and for half-written clicks
        // such as "1:" and "x:40".
        int row = 99, col = 99;
        EXPECT_EQ(widgets::decode_exit_key(c.key, row, col), c.code) << "key of length " << c.key.size();
        EXPECT_EQ(row, 99);
        EXPECT_EQ(col, 99);
    }
}

TEST(DecodeExitKey, ClickSetsRowAndColumn) {
    struct {
        std::string key;
        int row, col;
    } cases[] = {{"12:40", 12, 40}, {"1:1", 1, 1}, {"25:80", 25, 80}, {"3:7", 3, 7}};
    for (const auto& c : cases) {
        int row = 0, col = 0;
        EXPECT_EQ(widgets::decode_exit_key(c.key, row, col), -1) << c.key;
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.col);
    }
}

}  // namespace
