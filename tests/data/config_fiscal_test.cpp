/*
 * Checks the fiscal year arithmetic and the two printer set-up flags, which all read the global
 * program_config. The tests reset it before and after use so that no values leak from one to the
 * next. Today's date comes from the headless platform, not from the machine's clock.
 */
#include <gtest/gtest.h>

#include "data/config.h"
#include "ui/platform/headless.h"

namespace {

class ConfigFiscal : public ::testing::Test {
protected:
    void SetUp() override {
        data::reset_config();
        platform::headless::reset();
    }
    void TearDown() override {
        data::reset_config();
        platform::headless::reset();
    }
};

TEST_F(ConfigFiscal, FiscalAndCalendarYears) {
    struct Case {
        int first_month, offset, year, month, fiscal;
    };
    // The fiscal year is the calendar year plus the offset, less one for months before
    // first_month. With first month 7 and offset 1, March 1994 gives 1994 + 1 - 1 = 1994 and
    // August gives 1995. With first month 4 and offset -1, March gives 1994 - 1 - 1 = 1992.
    const Case cases[] = {
        {7, 1, 1994, 3, 1994},  {7, 1, 1994, 8, 1995},  {7, 1, 1994, 7, 1995},
        {7, 0, 1994, 8, 1994},  {7, 0, 1994, 3, 1993},  {1, 0, 1994, 1, 1994},
        {1, 0, 1994, 12, 1994}, {4, -1, 1994, 3, 1992}, {4, -1, 1994, 4, 1993},
    };
    for (const auto& c : cases) {
        data::program_config.first_month = static_cast<std::int16_t>(c.first_month);
        data::program_config.fiscal_offset = static_cast<std::int16_t>(c.offset);
        // Variables are needed because both functions can write to their arguments.
        int year = c.year;
        int month = c.month;
        EXPECT_EQ(data::fiscal_year_of(year, month), c.fiscal)
            << c.first_month << "/" << c.offset << " " << c.month << "-" << c.year;
        int fiscal = c.fiscal;
        // The way back: the fiscal year and the same month must lead to the calendar year again.
        EXPECT_EQ(data::calendar_year_of(fiscal, month), c.year)
            << c.first_month << "/" << c.offset << " " << c.month << "-" << c.fiscal;
        // Arguments other than zero must come back unchanged.
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
    }
}

TEST_F(ConfigFiscal, ZeroArgumentsBecomeTodayAndAreWrittenBack) {
    platform::headless::set_date(8, 15, 1994);
    data::program_config.first_month = 7;
    data::program_config.fiscal_offset = 1;
    int year = 0;
    int month = 0;
    // Both zeros are filled from the date set above; August is not before month 7, so the result
    // is 1994 + 1.
    EXPECT_EQ(data::fiscal_year_of(year, month), 1995);
    EXPECT_EQ(year, 1994);
    EXPECT_EQ(month, 8);

    int fiscal = 1995;
    month = 0;
    EXPECT_EQ(data::calendar_year_of(fiscal, month), 1994);
    EXPECT_EQ(month, 8);
    // A zero fiscal year is filled with the calendar year, not with the running fiscal year 1995.
    // March lies before month 7, so the result is 1994 - 1 + 1 = 1994.
    fiscal = 0;
    month = 3;
    EXPECT_EQ(data::calendar_year_of(fiscal, month), 1994);  // fiscal year taken as 1994
    EXPECT_EQ(fiscal, 1994);
}

}  // namespace

namespace {

TEST(ConfigPrinterFlags, ReadyNeedsAllFourNumbersAboveZeroTheHintAnyZero) {
    struct Case {
        int printer, title, report, wide;
        bool ready, set_up;
    };
    // The case with title font -1 tells the two flags apart: it is not above zero, so the printer
    // is not ready, yet it is not zero, so it counts as set up.
    const Case cases[] = {
        {0, 0, 0, 0, false, false}, {3, 4, 5, 6, true, true},   {3, 0, 5, 6, false, false},
        {3, 4, 5, 0, false, false}, {3, -1, 5, 6, false, true}, {0, 4, 5, 6, false, false},
    };
    for (const auto& c : cases) {
        data::reset_config();
        data::program_config.printer = static_cast<std::int16_t>(c.printer);
        data::program_config.title_font.record = static_cast<std::int16_t>(c.title);
        data::program_config.report_font.record = static_cast<std::int16_t>(c.report);
        data::program_config.wide_font.record = static_cast<std::int16_t>(c.wide);
        EXPECT_EQ(data::printer_ready(), c.ready) << c.printer << c.title << c.report << c.wide;
        EXPECT_EQ(data::printer_and_fonts_set_up(), c.set_up) << c.printer << c.title << c.report << c.wide;
    }
    data::reset_config();
}

}  // namespace
