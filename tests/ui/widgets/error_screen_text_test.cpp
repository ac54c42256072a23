/*
 * Checks the error text and the suggested solution for a set of error numbers, including those
 * that lack one or both.
 */
#include "ui/widgets/error_screen_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrscnText, ErrorAndSolutionTables) {
    // The two columns are independent: 27 has only a solution, 8 only an error text and 205
    // neither. The bytes \xAE and \xAF are « and » in code page 437.
    struct {
        int number;
        const char* error;
        const char* solution;
    } cases[] = {
        {210, "Corrupt index", "Re-index"},
        {225, "\xAENo text\xAF", "Increase FILES= in CONFIG.SYS"},
        {-2, "disk full/unexpected EOF", "\xAENone\xAF"},
        {4, "too many files", "Increase FILES= in CONFIG.SYS"},
        {19, "disk write protected", "Remove write protection"},
        {21, "drive not ready", "\xAENone\xAF"},
        {27, "\xAENo text\xAF", "Format disk"},
        {200, "\xAENo text\xAF", "Re-index"},
        {202, "EOF", "Re-index"},
        {203, "TOF", "Re-index"},
        {205, "\xAENo text\xAF", "\xAENone\xAF"},
        {219, "Bad FileNo", "Increase FILES= in CONFIG.SYS"},
        {223, "Null key", "\xAENone\xAF"},
        {8, "not enough RAM", "\xAENone\xAF"},
        {28, "printer out of paper", "\xAENone\xAF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(widgets::error_text(c.number), c.error) << c.number;
        EXPECT_EQ(widgets::solution_text(c.number), c.solution) << c.number;
    }
}

}  // namespace
