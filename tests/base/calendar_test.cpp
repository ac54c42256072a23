/*
 * Checks month lengths and date validity against fixed cases. The argument order differs:
 * days_in_month takes month and year, is_valid_date takes month, day and year.
 */
#include "base/calendar.h"

#include <gtest/gtest.h>

namespace {

TEST(Calendar, MonthLengthsFollowTheGregorianRule) {
    // 1900 and 2100 divide by 100 but not by 400, so February has 28 days; 2000 divides by 400 and
    // has 29.
    struct {
        int month, year, days;
    } cases[] = {{1, 1993, 31}, {4, 1993, 30}, {6, 1993, 30}, {9, 1993, 30}, {11, 1993, 30}, {12, 1993, 31},
                 {2, 1993, 28}, {2, 1992, 29}, {2, 1900, 28}, {2, 2000, 29}, {2, 2100, 28},  {2, 1996, 29}};
    for (const auto& c : cases)
        EXPECT_EQ(base::days_in_month(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(Calendar, ValidDatesStayInsideMonthAndYearRange) {
    EXPECT_FALSE(base::is_valid_date(2, 30, 1993));
    EXPECT_FALSE(base::is_valid_date(2, 29, 1900));
    EXPECT_TRUE(base::is_valid_date(2, 29, 1992));
    EXPECT_TRUE(base::is_valid_date(2, 29, 2000));
    // The last day of the last accepted year; the next day, in 2101, is refused.
    EXPECT_TRUE(base::is_valid_date(12, 31, 2100));
    EXPECT_FALSE(base::is_valid_date(1, 1, 2101));
    EXPECT_FALSE(base::is_valid_date(1, 1, 1899));
    EXPECT_FALSE(base::is_valid_date(13, 1, 1993));
    EXPECT_FALSE(base::is_valid_date(0, 1, 1993));
    EXPECT_FALSE(base::is_valid_date(4, 0, 1993));
}

}  // namespace
