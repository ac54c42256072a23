/*
 * Checks how a month's totals are stored and how job lines are posted to them. A line becomes a
 * Posting through line_posting, which is given the month key of its job's first line, and
 * apply_posting adds that Posting to a HistoryRecord. reversed gives the opposite Posting, with
 * which the same share is taken out again.
 */
#include <gtest/gtest.h>

#include "base/byte_order.h"
#include "data/history_record.h"
#include "job_line.h"

namespace {

using base::Money;
using data::HistoryRecord;
using data::JobRecord;

// The 4-byte key is followed by four groups of a 2-byte count and an 8-byte amount: 4 + 4 * 10 =
// 44. Negative and extreme values show that both are stored signed and at full width.
TEST(HistoryRecord, FieldsSitAtTheirOffsets) {
    HistoryRecord r = data::empty_history("9311");
    r.totals = {{{1, Money{10}}, {-2, Money{-20}}, {3, Money{30}}, {32767, Money{INT64_MIN}}}};
    const std::string b = data::encode_history(r);
    ASSERT_EQ(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "9311");
    const int count_at[] = {4, 14, 24, 34};
    const int amount_at[] = {6, 16, 26, 36};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(base::get_i16(b, count_at[i]), r.totals[i].count);
        EXPECT_EQ(base::get_i64(b, amount_at[i]), r.totals[i].amount.raw);
    }
    EXPECT_EQ(data::decode_history(b), r);
    // A three-character key is filled with a blank to four bytes.
    EXPECT_EQ(data::encode_history(data::empty_history(" 00")), " 00 " + std::string(40, '\0'));
}

using core_test::line;

TEST(HistoryRule, WhatALineContributes) {
    struct Case {
        JobRecord r;
        JobRecord first_line;  // of its job: the month it is posted under
        const char* key;
        std::int64_t amount;
        int count;
    };
    const JobRecord october = line("W940010", 'P', 50, 10, 1993);
    const Case cases[] = {
        {line("W940010", 'P', 50, 1, 1994), line("W940010", 'P', 50, 1, 1994), "941", 50, 1},
        // A change order: no count, its job's month whatever date it carries.
        {line("W940011", 'Y', 45, 0, 0), october, "9310", 45, 0},
        {line("W940011", 'P', 50, 1, 1994), october, "9310", 50, 0},
        {line("W940010", 'Y', 0, 10, 1993), line("W940010", 'Y', 0, 10, 1993), "9310", 0, 1},  // a zero bid
        {line("W940010", 'C', 7, 0, 0), line("W940010", 'C', 7, 0, 0), " 00", 7, 1},  // dateless
        {line("W940010", 'N', 7, 4, 0), line("W940010", 'N', 7, 4, 0), " 00", 7, 1},
        {line("W940010", 'L', 0, 3, 1993), line("W940010", 'L', 0, 3, 1993), "933", 0, 0},
        {line("W940013", ' ', 9, 3, 1993), october, "9310", 0, 0},
    };
    for (const auto& c : cases) {
        // The month comes from the job's first line, not from the line itself: W940011 is dated
        // January 1994 but goes under "9310", because its job is dated October 1993.
        const data::Posting p = data::line_posting(c.r, data::job_month_key(c.first_line));
        EXPECT_EQ(p.month_key, c.key) << c.r.code << c.r.status;
        EXPECT_EQ(p.amount.raw, c.amount) << c.r.code << c.r.status;
        EXPECT_EQ(p.count, c.count) << c.r.code << c.r.status;
        EXPECT_EQ(p.status, c.r.status);
    }
}

TEST(HistoryRule, PostingsAddUpAndReverseAndRefuseOverflow) {
    HistoryRecord r = data::empty_history("941");
    const data::Posting p = data::line_posting(line("W940010", 'P', 500, 1, 1994), "941");
    ASSERT_TRUE(data::apply_posting(r, p));
    ASSERT_TRUE(data::apply_posting(r, p));
    // Index 2 is status P: two postings of 500 make 1000, and each counts one job.
    EXPECT_EQ(r.totals[2], (data::StatusTotal{2, Money{1000}}));
    // reversed returns an optional, which holds a value here because -500 can be represented.
    ASSERT_TRUE(data::apply_posting(r, *data::reversed(p)));
    ASSERT_TRUE(data::apply_posting(r, *data::reversed(p)));
    EXPECT_TRUE(data::is_all_zero(r));
    // Statuses that do not count change nothing.
    EXPECT_TRUE(data::apply_posting(r, data::Posting{"941", 'L', Money{5}, 1}));
    EXPECT_TRUE(data::is_all_zero(r));

    // Count and amount both stand at their maximum. The first posting below overflows only the
    // count and the second only the amount, and neither may leave a part of itself behind.
    r.totals[0] = {32767, Money{INT64_MAX}};
    const HistoryRecord before = r;
    EXPECT_FALSE(data::apply_posting(r, data::Posting{"941", 'Y', Money{0}, 1}));
    EXPECT_FALSE(data::apply_posting(r, data::Posting{"941", 'Y', Money{1}, 0}));
    EXPECT_EQ(r, before);
    // INT64_MIN has no positive counterpart in 64 bits, so there is no opposite posting.
    EXPECT_EQ(data::reversed(data::Posting{"941", 'Y', Money{INT64_MIN}, 1}), std::nullopt);
}

}  // namespace
