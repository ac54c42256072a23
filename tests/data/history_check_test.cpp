/*
 * Compares month totals computed from job lines with month totals as stored. history_of_lines adds
 * the lines up into a map from month key to HistoryRecord, and compare_history sets that map
 * against a list of stored records and returns one text per difference. The tests share the
 * constant lines, so a change to one of them changes the expected months and the positions in
 * stored. The slots of totals stand for the statuses Y, N, P and C, in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/history_check.h"
#include "job_line.h"

namespace {

using base::Money;
using data::HistoryRecord;
using data::JobRecord;

using core_test::line;

// The arguments are code, status, bid, month and year; the last digit of the code is the line's
// number within its job. These lines give three months: "941 " from W94001 and W94002, "9310" from
// W930010 and " 00 " from W930030. The blank line W940012 and the logged W930020 post nothing.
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
    // A month key is the two-digit year and the month, filled with a blank to four bytes: "941 "
    // is January 1994.
    const HistoryRecord& jan = h.at("941 ");
    EXPECT_EQ(jan.totals[0], (data::StatusTotal{1, Money{0}}));    // Y
    // P: line 0 and its priced continuation line, which has no date of its own.
    EXPECT_EQ(jan.totals[2], (data::StatusTotal{1, Money{130}}));
    EXPECT_EQ(h.at("9310").totals[3], (data::StatusTotal{1, Money{55}}));
    EXPECT_EQ(h.at(" 00 ").totals[1], (data::StatusTotal{1, Money{9}}));  // a dateless line 0
    // W940011 has no date, but its 30 went to its job's January, so nothing of status P is left
    // here.
    EXPECT_EQ(h.at(" 00 ").totals[2], (data::StatusTotal{}));

    // The same lines in another order (as a rebuild reads them, by record
    // number) give the same months.
    std::vector<JobRecord> reordered(lines.rbegin(), lines.rend());
    EXPECT_EQ(data::history_of_lines(reordered, problems), h);
}

TEST(HistoryCheck, DifferencesAreReportedOnePerMismatch) {
    std::vector<std::string> problems;
    const auto expected = data::history_of_lines(lines, problems);
    std::vector<HistoryRecord> stored;
    // The map is walked in key order, and the positions used below depend on that.
    for (const auto& [key, r] : expected) {
        stored.push_back(r);
    }
    stored.push_back(data::empty_history("933"));  // an "L" line's month: fine
    EXPECT_TRUE(data::compare_history(expected, stored).differences.empty());

    // In key order: " 00 ", "9310", "941 ", "933 ".
    stored[0].totals[1].count = 2;     // " 00 " N count off
    // From here on index 1 is "941 ", which is the record copied to make the duplicate.
    stored.erase(stored.begin() + 1);  // "9310" missing
    HistoryRecord stray = data::empty_history("951");
    stray.totals[0].amount = Money{1};
    stored.push_back(stray);
    stored.push_back(stored[1]);  // "941 " twice
    const auto diffs = data::compare_history(expected, stored).differences;
    // The order of the texts is tested too: the duplicate first, then the expected months by key,
    // then the stored month that no line gives.
    ASSERT_EQ(diffs.size(), 4u);
    EXPECT_NE(diffs[0].find("\"941 \" is stored twice"), std::string::npos) << diffs[0];
    EXPECT_NE(diffs[1].find("\" 00 \" status N holds 2 job(s), 0.00, the job lines give 1 job(s), 0.00"),
              std::string::npos)
        << diffs[1];
    EXPECT_NE(diffs[2].find("\"9310\" is missing"), std::string::npos);
    EXPECT_NE(diffs[3].find("\"951 \" holds totals"), std::string::npos);
}

// Where removed lines may have kept their history, a month may hold more
// than the lines give, but never fewer lines in a status.
TEST(HistoryCheck, MonthsKeptByRemovedLinesAreToldApartFromDrift) {
    std::vector<std::string> problems;
    const auto expected = data::history_of_lines(lines, problems);
    struct Case {
        const char* name;
        std::string month;
        int status;  // index into kHistoryStatuses
        std::int16_t count_change;
        std::int64_t amount_change;
        // True where the lenient rule has to accept the change. The exact rule reports a
        // difference in every case.
        bool kept;
    };
    const Case cases[] = {
        {"more lines, more money", "941 ", 2, 2, 500, true},
        {"more lines, less money", "9310", 3, 1, -80, true},
        {"more lines, same money", " 00 ", 1, 1, 0, true},
        {"a month no line gives", "921 ", 0, 3, 12, true},
        {"money alone, as a priced continuation line posts it", "941 ", 0, 0, 7, true},
        {"money alone in a month no line gives", "922 ", 1, 0, 4, true},
        {"fewer lines", "9310", 3, -1, -55, false},
        {"fewer lines, same money", "941 ", 2, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HistoryRecord> stored;
        for (const auto& [key, r] : expected) stored.push_back(r);
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&](const HistoryRecord& h) { return h.month_key == c.month; });
        // A month such as "921 " is not in the list yet; it is added empty, so the change starts
        // from zero.
        if (it == stored.end()) it = stored.insert(stored.end(), data::empty_history(c.month));
        data::StatusTotal& t = it->totals[static_cast<std::size_t>(c.status)];
        // For "more lines, less money" the count goes from 1 to 2 and the amount from 55 to -25.
        // The amount may move either way; a smaller count is what marks drift.
        t.count = static_cast<std::int16_t>(t.count + c.count_change);
        ASSERT_TRUE(base::money_accumulate(t.amount, Money{c.amount_change}));

        const auto exact = data::compare_history(expected, stored);
        EXPECT_EQ(exact.differences.size(), 1u);
        EXPECT_TRUE(exact.kept_months.empty());
        const auto lenient = data::compare_history(expected, stored, data::HistoryRule::kMayKeepRemovedLines);
        // Under the lenient rule a changed month is either a difference or a kept month, not both.
        EXPECT_EQ(lenient.differences.empty(), c.kept);
        EXPECT_EQ(lenient.kept_months,
                  c.kept ? std::vector<std::string>{c.month} : std::vector<std::string>{});
    }
}

}  // namespace
