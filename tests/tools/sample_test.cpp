/*
 * Generates sample job lines and checks that they hang together as real jobs would: exact count,
 * unique codes, rising job numbers, and continuation lines that follow their job. One pass in file
 * order does most of it, with the previous code carried along for comparison.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/job_keys.h"
#include "tools/sample.h"

namespace {

TEST(JobFilesSample, ExactLineCountUniqueCodesAndEveryKindOfLine) {
    for (const std::int64_t n : {0, 1, 7, 2000}) {
        const auto lines = tools::sample_lines({n, 1996, 42});
        ASSERT_EQ(static_cast<std::int64_t>(lines.size()), n);
        std::set<std::string> codes;
        for (const auto& r : lines) {
            // The second member is false when the code was in the set already, so a duplicate is
            // reported by name.
            EXPECT_TRUE(codes.insert(r.code).second) << r.code;
        }
    }
    const auto lines = tools::sample_lines({2000, 1996, 42});
    std::set<char> statuses;
    std::set<int> years;
    int continuation = 0;
    int priced_continuation = 0;
    std::string previous = "";
    for (const auto& r : lines) {
        const int line = data::line_number(r);
        ASSERT_GE(line, 0);
        if (line == 0) {
            statuses.insert(r.status);
            // The first six characters name the job and have to rise from one job to the next; the
            // seventh numbers its lines.
            EXPECT_GT(r.code.substr(0, 6), previous.substr(0, 6));
            if (r.status == 'L') {
                EXPECT_EQ(r.bid.raw, 0);
                EXPECT_EQ(r.month, 0);
            } else {
                years.insert(r.year);
                EXPECT_GT(r.bid.raw, 0);
                // The second and third characters are the year's last two digits, "94" for 1994.
                EXPECT_EQ(r.code.substr(1, 2), std::to_string(r.year).substr(2));
                EXPECT_GE(r.month, 1);
                EXPECT_LE(r.month, 12);
            }
        } else {
            ++continuation;
            EXPECT_EQ(previous.substr(0, 6), r.code.substr(0, 6));
            // Lines of a job follow one another without a gap, so the digit goes up by one each
            // time.
            EXPECT_EQ(r.code[6], previous[6] + 1);
            EXPECT_EQ(r.month, 0);
            priced_continuation += r.bid.raw > 0 ? 1 : 0;
        }
        if (r.status == 'C') {
            EXPECT_EQ(r.billed, r.bid);
        }
        previous = r.code;
    }
    // Equality, not inclusion: a missing status fails, and so does an unexpected one.
    EXPECT_EQ(statuses, (std::set<char>{'L', 'P', 'N', 'Y', 'C'}));
    EXPECT_EQ(years, (std::set<int>{1991, 1992, 1993, 1994, 1995, 1996}));
    EXPECT_GT(continuation, 200);
    EXPECT_GT(priced_continuation, 10);
    // The same seed gives the same data.
    EXPECT_EQ(tools::sample_lines({2000, 1996, 42}), lines);
}

}  // namespace
