#include <gtest/gtest.h>

#include "data/history_check.h"
#include "job_line.h"

namespace {

using base::Money;
using data::HistoryRecord;
using data::JobRecord;

using core_test::line;

const std::vector<JobRecord> lines = {
    line("W940010", 'P', 100, 1, 1994), line("W940011", 'P', 30, 0, 0),  // priced continuation
    line("W940012", ' ', 0, 0, 0),      line("W940020", 'Y', 0, 1, 1994), line("W930010", 'C', 55, 10, 1993),
    line("W930020", 'L', 0, 0, 0),      line("W930030", 'N', 9, 0, 0),
};

TEST(HistoryCheck, TheLinesGiveTheirMonths) {
    std::vector<std::string> problems;
    const auto h = data::history_of_lines(lines, problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(h.size(), 3u);
    const HistoryRecord& jan = h.at("941 ");
    EXPECT_EQ(jan.totals[0], (data::StatusTotal{1, Money{0}}));    // Y
    EXPECT_EQ(jan.totals[2], (data::StatusTotal{1, Money{100}}));  // P
    EXPECT_EQ(h.at("9310").totals[3], (data::StatusTotal{1, Money{55}}));
    // Dateless lines, the priced continuation line among them.
    EXPECT_EQ(h.at(" 00 ").totals[1], (data::StatusTotal{1, Money{9}}));
    EXPECT_EQ(h.at(" 00 ").totals[2], (data::StatusTotal{0, Money{30}}));
}

TEST(HistoryCheck, DifferencesAreReportedOnePerMismatch) {
    std::vector<std::string> problems;
    const auto expected = data::history_of_lines(lines, problems);
    std::vector<HistoryRecord> stored;
    for (const auto& [key, r] : expected) {
        stored.push_back(r);
    }
    stored.push_back(data::empty_history("933"));  // an "L" line's month: fine
    EXPECT_TRUE(data::compare_history(expected, stored).empty());

    // In key order: " 00 ", "9310", "941 ", "933 ".
    stored[0].totals[1].count = 2;     // " 00 " N count off
    stored.erase(stored.begin() + 1);  // "9310" missing
    HistoryRecord stray = data::empty_history("951");
    stray.totals[0].amount = Money{1};
    stored.push_back(stray);
    stored.push_back(stored[1]);  // "941 " twice
    const auto diffs = data::compare_history(expected, stored);
    ASSERT_EQ(diffs.size(), 4u);
    EXPECT_NE(diffs[0].find("\"941 \" is stored twice"), std::string::npos) << diffs[0];
    EXPECT_NE(diffs[1].find("\" 00 \" status N holds 2 job(s), 0.00, the job lines give 1 job(s), 0.00"),
              std::string::npos)
        << diffs[1];
    EXPECT_NE(diffs[2].find("\"9310\" is missing"), std::string::npos);
    EXPECT_NE(diffs[3].find("\"951 \" holds totals"), std::string::npos);
}

}  // namespace
