/*
 * Scripted keys are fed to a date edit field, and the tests check which dates it takes, what it
 * draws and what it hands back. Keys have to be queued before run(), which carries the date in and
 * out through the fixture's own month, day and year. If the script ends while the field still
 * waits, ScriptExhausted is thrown, and one test uses that to look at the screen in the middle of
 * editing.
 */
#include "ui/widgets/date_field.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;

class DateFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        hl::set_date(6, 15, 2026);
        // A colour of its own for the field's first cell: it reads 0x61 while the field is being
        // edited and has to be 0x1E again afterwards.
        platform::cell(10, 20).attr = 0x1E;
    }

    // The parts are copied back after a refusal too, but not when the script runs out, because the
    // exception skips those lines.
    bool run() {
        widgets::DateParts date{.month = month, .day = day, .year = year};
        const bool accepted = widgets::edit_date_field(date, 10, 20, text, exit);
        month = date.month;
        day = date.day;
        year = date.year;
        return accepted;
    }

    int month = 1, day = 1, year = 1993;
    std::string text;
    int exit = 0;
};

TEST_F(DateFieldTest, CalendarDecidesWhatIsAccepted) {
    struct Case {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"02301993", false}, {"02291900", false}, {"02291992", true},  {"02292000", true}, {"12312100", true},
        {"01012101", false}, {"00101993", false}, {"04311993", false}, {"1 1 1993", true},
    };
    for (const Case& c : cases) {
        // Clears the keys and bells of the previous case but not the date members, so each case
        // starts from the date the one before it left. The eight typed characters replace it
        // completely.
        SetUp();
        hl::push_keys(c.typed);
        hl::push_key(13);
        if (!c.accepted) {
            hl::push_keys("03041995");  // edited again from the date shown first
            hl::push_key(13);
        }
        EXPECT_TRUE(run()) << c.typed;
        EXPECT_EQ(count_bells(), c.accepted ? 0 : 1) << c.typed;
        if (c.accepted) {
            // Compares the years only, as the typed form has no slashes: "02291992" from offset 4
            // and "02/29/1992" from offset 6 both give "1992".
            EXPECT_EQ(text.substr(6), std::string(c.typed).substr(4)) << c.typed;
        } else {
            EXPECT_EQ(text, "03/04/1995") << c.typed;
            EXPECT_EQ(month, 3);
            EXPECT_EQ(day, 4);
            EXPECT_EQ(year, 1995);
        }
    }
}

TEST_F(DateFieldTest, ShowsTheFieldReversedAndStartsFromTheEntryDate) {
    // February 30 is refused and the field falls back to the entry date, then waits for more keys
    // that never come.
    hl::push_keys("02301993");
    hl::push_key(13);
    EXPECT_THROW(run(), hl::ScriptExhausted);
    EXPECT_EQ(row_text(10, 20, 29), "01/01/1993");
    EXPECT_EQ(hl::attr_at(10, 20), 0x61);
}

TEST_F(DateFieldTest, ZeroPartsAreTodayAndEscKeepsThem) {
    // Zeros are replaced by the date set in SetUp(), and the filled-in parts come back even though
    // Esc makes the call return false.
    month = day = year = 0;
    hl::push_key(27);
    EXPECT_FALSE(run());
    EXPECT_EQ(exit, 27);
    EXPECT_EQ(month, 6);
    EXPECT_EQ(day, 15);
    EXPECT_EQ(year, 2026);
    EXPECT_EQ(row_text(10, 20, 29), "06/15/2026");
    EXPECT_EQ(hl::attr_at(10, 20), 0x1E);
}

TEST_F(DateFieldTest, EntryValuesAreBroughtIntoRange) {
    // Month 13 becomes 1, not 12, and year 93 becomes 1993. In the second run day 31 is cut to 30
    // because April is shorter.
    month = 13;
    day = 31;
    year = 93;
    hl::push_key(13);
    EXPECT_TRUE(run());
    EXPECT_EQ(text, "01/31/1993");
    month = 4;
    day = 31;
    year = 1993;
    hl::push_key(13);
    EXPECT_TRUE(run());
    EXPECT_EQ(text, "04/30/1993");
}

TEST_F(DateFieldTest, OnlyTheYear) {
    // A part of -1 is left out of the field and stays -1. The text is still a full date, with 01
    // standing in for month and day.
    month = -1;
    day = -1;
    year = 1990;
    hl::push_keys("1991");
    hl::push_key(13);
    EXPECT_TRUE(run());
    EXPECT_EQ(year, 1991);
    EXPECT_EQ(month, -1);
    EXPECT_EQ(day, -1);
    EXPECT_EQ(text, "01/01/1991");
    EXPECT_EQ(row_text(10, 20, 23), "1991");
    EXPECT_EQ(row_text(10, 24, 24), " ");
}

TEST_F(DateFieldTest, MonthAndDayCountInALeapYear) {
    // With no year to go by, the text takes 1992, a leap year, so that 0229 passes.
    year = -1;
    hl::push_keys("0229");
    hl::push_key(13);
    EXPECT_TRUE(run());
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 29);
    EXPECT_EQ(year, -1);
    EXPECT_EQ(text, "02/29/1992");
}

TEST_F(DateFieldTest, PassedKeysEndTheInput) {
    // Up ends the input as an acceptance, and exit tells the caller which key it was: 72 is its
    // scan code, negated.
    hl::push_key(platform::kUp);
    EXPECT_TRUE(run());
    EXPECT_EQ(exit, -72);
    EXPECT_EQ(text, "01/01/1993");
}

}  // namespace
