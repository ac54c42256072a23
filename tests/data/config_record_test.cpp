/*
 * Pins the 318-byte layout of the set-up record. Known ConfigRecords are encoded and their bytes
 * read back at fixed offsets, then decoded and compared with what went in. encode_config and
 * decode_config have to be exact inverses on a full record, while a shorter one is completed from
 * the defaults of ConfigRecord.
 */
#include <gtest/gtest.h>

#include "base/byte_order.h"
#include "data/config_record.h"

namespace {

using data::ConfigRecord;

TEST(ConfigRecord, DefaultsSitAtTheirOffsets) {
    const std::string r = data::encode_config(ConfigRecord{});
    ASSERT_EQ(r.size(), 318u);
    struct Field {
        std::size_t at;
        int value;
    };
    // Each number takes two bytes. Together with the text checks below, these offsets cover the
    // record from 0 to 317 without a gap: the number at 8 ends where the 30-byte text at 10
    // begins.
    const Field ints[] = {{0, 1},   {2, 0},   {4, 1},   {6, 0},   {8, 0},   {40, 0},  {42, 0}, {172, 1},
                          {174, 1}, {176, 0}, {179, 0}, {181, 0}, {219, 0}, {221, 0}, {223, 0}};
    for (const auto& f : ints) {
        EXPECT_EQ(base::get_i16(r, f.at), f.value) << "offset " << f.at;
    }
    EXPECT_EQ(r.substr(10, 30), std::string(30, ' '));
    EXPECT_EQ(r.substr(44, 30), std::string(30, ' '));
    EXPECT_EQ(r.substr(74, 30), std::string(30, '\0'));
    EXPECT_EQ(r.substr(104, 68), std::string(68, '\0'));
    EXPECT_EQ(r.substr(178, 1), "W");
    EXPECT_EQ(r.substr(183, 30), std::string(30, '\0'));
    EXPECT_EQ(r.substr(213, 6), std::string(6, '\0'));
    EXPECT_EQ(r.substr(225, 93), std::string(93, '\0'));
}

TEST(ConfigRecord, EveryFieldRoundTripsAtItsOffset) {
    ConfigRecord c;
    c.first_month = 7;
    c.printer = 12;
    c.port = 3;
    // The path has 19 characters, so 11 blanks bring it to the field's full 30 bytes.
    c.report_font = {-1, 12, "C:\\FONTS\\REPORT.SFP" + std::string(11, ' ')};
    c.wide_font = {9, -300, std::string(30, 'w')};
    c.soft_font_dir = std::string(30, 'd');
    c.reserved = std::string(68, '\x7f');
    c.backup_method = 4;
    c.country = 5;
    c.fiscal_offset = -1;
    c.job_letter = "K";
    c.title_font = {0x1234, 0x5678, std::string(30, 't')};
    c.printer_id = "HPLJ4 ";
    c.error_sound = 3;
    c.directory_display = -1;
    c.lines_per_page = 66;
    c.unused = std::string(93, '\x01');

    const std::string r = data::encode_config(c);
    EXPECT_EQ(data::decode_config(r), c);
    // The odd-offset title font fields straddle their bytes exactly.
    EXPECT_EQ(r.substr(179, 4), std::string("\x34\x12\x78\x56", 4));
    EXPECT_EQ(base::get_i16(r, 176), -1);
    EXPECT_EQ(base::get_i16(r, 42), -300);
    EXPECT_EQ(r.substr(213, 6), "HPLJ4 ");
    // A record read from bytes is written back unchanged, whatever it holds.
    std::string odd(318, '\0');
    for (std::size_t i = 0; i < odd.size(); ++i) {
        // 7 is odd, so the low byte of i * 7 + 3 takes all 256 values within the first 256 steps.
        // The record thus holds bytes that are neither text nor sensible numbers.
        odd[i] = static_cast<char>(i * 7 + 3);
    }
    EXPECT_EQ(data::encode_config(data::decode_config(odd)), odd);
}

TEST(ConfigRecord, ShortBytesKeepTheDefaultsForWhatIsMissing) {
    ConfigRecord c;
    c.first_month = 9;
    c.fiscal_offset = 1;
    const std::string full = data::encode_config(c);
    // The cut at 100 falls inside the text field at 74 to 103; the fields after it have no bytes
    // at all.
    const ConfigRecord got = data::decode_config(full.substr(0, 100));
    EXPECT_EQ(got.first_month, 9);
    EXPECT_EQ(got.fiscal_offset, 0);  // offset 176 was cut off
    EXPECT_EQ(got.job_letter, "W");
    EXPECT_EQ(data::decode_config(""), ConfigRecord{});
}

}  // namespace
