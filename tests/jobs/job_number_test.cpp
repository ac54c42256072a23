/*
 * Checks how a new job number is proposed from the highest code on file, the fiscal year and a
 * callback that tells whether a code is taken.
 */
#include "jobs/job_number.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Case {
    const char* highest;
    int fiscal_year;
    std::set<std::string> taken;
    const char* expected;
};

TEST(JobNumber, ProposesTheNextFreeNumberOfTheFiscalYear) {
    // After 017 comes 018, or 020 when 018 and 019 are taken; after 999 the search wraps to 000. A
    // highest code that is too short or not numeric starts at 001.
    const Case cases[] = {
        {"", 1994, {}, "W94001"},        {"W940173", 1994, {}, "W94018"},
        {"W930990", 1994, {}, "W94001"}, {"W940170", 1994, {"W940180", "W940190"}, "W94020"},
        {"W949990", 1994, {}, "W94000"}, {"W949990", 1994, {"W940000"}, "W94001"},
        {"W99", 1994, {}, "W94001"},     {"W94abc0", 1994, {}, "W94001"},
        {"", 2005, {}, "W05001"},
    };
    for (const Case& c : cases) {
        auto got = jobs::propose_job_number('W', c.fiscal_year, c.highest,
                                            [&](const std::string& code) { return c.taken.count(code) > 0; });
        ASSERT_TRUE(got) << c.highest;
        EXPECT_EQ(*got, c.expected) << c.highest;
    }
}

TEST(JobNumber, AllThousandNumbersInUseGivesNone) {
    int asked = 0;
    auto got = jobs::propose_job_number('W', 1994, "W940500", [&](const std::string& code) {
        ++asked;
        return code.size() == 7 && code.back() == '0';
    });
    EXPECT_FALSE(got);
    EXPECT_EQ(asked, 1000);
}

}  // namespace
