/*
 * Pins the byte layout of an encoded job record, and the keys built from it, to literal values. A
 * sample line with a different figure in each money field is encoded, read back at fixed offsets
 * and decoded, so a field that moves or changes places with another shows up. The key tests change
 * only the date, or take the sample as it is, and compare whole strings, blanks included.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/byte_order.h"
#include "data/job_keys.h"
#include "data/job_record.h"

namespace {

using data::JobRecord;

JobRecord sample_line() {
    JobRecord r;
    r.code = "W940120";
    r.description = data::padded_text("Kitchen remodel, 14 Elm St", data::kDescriptionSize);
    r.status = 'P';
    r.bid = base::Money{123456789};
    r.month = 1;
    r.day = 7;
    r.year = 1994;
    r.estimated_cost = base::Money{-1};
    r.billed = base::Money{2};
    r.costs = base::Money{INT64_MAX};
    r.payments = base::Money{INT64_MIN};
    r.cost_to_complete = base::Money{0x0102030405060708};
    r.gross_profit = base::Money{-77};
    return r;
}

TEST(JobRecord, FieldsSitAtTheirOffsets) {
    const std::string b = data::encode_job(sample_line());
    // The size is 7 for the code, 39 for the description, 1 for the status, 8 for the bid, 3 times
    // 2 for the date and 6 times 8 for the other figures: 109.
    ASSERT_EQ(b.size(), 109u);
    EXPECT_EQ(b.substr(0, 7), "W940120");
    EXPECT_EQ(b.substr(7, 39), "Kitchen remodel, 14 Elm St" + std::string(13, ' '));
    EXPECT_EQ(b[46], 'P');
    EXPECT_EQ(base::get_i64(b, 47), 123456789);
    EXPECT_EQ(base::get_i16(b, 55), 1);
    EXPECT_EQ(base::get_i16(b, 57), 7);
    EXPECT_EQ(base::get_i16(b, 59), 1994);
    // 1994 is 0x07CA and the low byte CA comes first; the literal fixes the byte order without
    // relying on get_i16.
    EXPECT_EQ(b.substr(59, 2), std::string("\xca\x07", 2));
    EXPECT_EQ(base::get_i64(b, 61), -1);
    EXPECT_EQ(base::get_i64(b, 69), 2);
    EXPECT_EQ(base::get_i64(b, 77), INT64_MAX);
    EXPECT_EQ(base::get_i64(b, 85), INT64_MIN);
    EXPECT_EQ(b.substr(93, 8), "\x08\x07\x06\x05\x04\x03\x02\x01");
    EXPECT_EQ(base::get_i64(b, 101), -77);
    EXPECT_EQ(data::decode_job(b), sample_line());
}

TEST(JobRecord, TextIsCutOrPaddedAndWrongSizesAreRefused) {
    JobRecord r;
    r.code = "W9";
    r.description = std::string(50, 'x');
    const std::string b = data::encode_job(r);
    EXPECT_EQ(b.substr(0, 7), "W9     ");
    EXPECT_EQ(b.substr(7, 39), std::string(39, 'x'));
    EXPECT_EQ(b[46], ' ');
    EXPECT_THROW(data::decode_job(b.substr(0, 108)), std::invalid_argument);
    EXPECT_EQ(data::line_number(sample_line()), 0);
    EXPECT_EQ(data::line_number(r), -1);
    // Read from the bytes, the line number is the decoded record's.
    for (const char* code : {"W940010", "W940019", "W94001 ", "W94001x"}) {
        JobRecord line = sample_line();
        line.code = code;
        const std::string bytes = data::encode_job(line);
        EXPECT_EQ(data::line_number(bytes), data::line_number(data::decode_job(bytes))) << code;
    }
    EXPECT_THROW(static_cast<void>(data::line_number(b.substr(0, 108))), std::invalid_argument);
}

TEST(JobKeys, DateKeyAndMonthKeyExactlyAsConstructed) {
    struct Case {
        int year, month, day;
        const char* date_key;
        const char* month_key;
    };
    // The month key gives the year two places and leaves the month unpadded: 1994 and 1 make 941.
    // A year below 10 is filled with a blank, so year 5 and month 2 make a blank, 5 and 2, while
    // 2005 keeps its 05.
    const Case cases[] = {
        {1994, 1, 7, "19940107", "941"},   {1993, 10, 31, "19931031", "9310"},
        {1993, 3, 1, "19930301", "933"},   {1993, 11, 15, "19931115", "9311"},
        {2005, 12, 9, "20051209", "0512"}, {0, 0, 0, "00000000", " 00"},
        {5, 2, 3, "50203", " 52"},
    };
    for (const auto& c : cases) {
        JobRecord r = sample_line();
        r.year = static_cast<std::int16_t>(c.year);
        r.month = static_cast<std::int16_t>(c.month);
        r.day = static_cast<std::int16_t>(c.day);
        EXPECT_EQ(data::date_key_of(r), c.date_key) << c.year;
        EXPECT_EQ(data::month_key_of(c.year, c.month), c.month_key) << c.year;
    }
}

TEST(JobKeys, JobCodeAndTheJobDateKey) {
    JobRecord r = sample_line();
    EXPECT_EQ(data::job_code_of(r), "W940120");
    EXPECT_EQ(data::job_date_key(r), "19940107W940120  ");
    EXPECT_EQ(data::padded_text("933", 4), "933 ");
    EXPECT_EQ(data::padded_text("12345", 4), "1234");
}

}  // namespace
