/*
 * Checks that data::recheck_printer finds the set-up's printer again after records were inserted
 * into or removed from the printer list. Each test takes the six fixture records, edits the list,
 * runs the recheck and looks at two results: the record numbers rewritten in place in the
 * ConfigRecord, and the returned check with its shift, lost flag and active definitions. Set-up
 * numbers count from 1 and the vector from 0, so font number 3 is records[2].
 */
#include <gtest/gtest.h>

#include "data/config_printer.h"
#include "support/temp_dir.h"

namespace {

using data::ConfigRecord;

// The fixture: 1 dot-matrix printer DOT024, 2-4 its fonts, 5 laser printer
// LAS001, 6 its font.
std::vector<std::string> fixture_records() {
    return data::printer_records(
        test_support::read_file(std::string(LW_SOURCE_DIR) + "/tests/data/data/PRINTER.DAT"));
}

// A 108-byte record, blank but for the id at its front. With an id that is no printer of the
// fixture it pushes the real records down the list.
std::string font_record(const std::string& id) {
    std::string r(108, ' ');
    r.replace(0, id.size(), id);
    return r;
}

// Fits the unedited fixture. printer_id is left unset, so the DOT024 seen in the first test was
// put there by the recheck.
ConfigRecord dot_matrix_setup() {
    ConfigRecord c;
    c.printer = 1;
    c.port = 2;
    c.title_font.record = 2;
    c.report_font.record = 3;
    c.wide_font.record = 4;
    return c;
}

TEST(ConfigPrinter, UnmovedSetUpLoadsTheDotMatrixDefinitions) {
    const auto records = fixture_records();
    ASSERT_EQ(records.size(), 6u);
    ConfigRecord c = dot_matrix_setup();
    const auto check = data::recheck_printer(c, records);
    EXPECT_EQ(check.shift, 0);
    EXPECT_EQ(c.printer, 1);
    EXPECT_EQ(c.port, 2);
    EXPECT_EQ(c.printer_id, "DOT024");
    EXPECT_EQ(check.active.printer, data::decode_printer(records[0]));
    // The active font is the report font: number 3 is records[2], while the title font would be
    // records[1].
    EXPECT_EQ(check.active.font, data::decode_font(records[2]));
}

TEST(ConfigPrinter, TwoInsertedRecordsShiftAllFourNumbersByTwo) {
    auto records = fixture_records();
    records.insert(records.begin(), {font_record("XXXXXX"), font_record("XXXXXX")});
    ConfigRecord c = dot_matrix_setup();
    const auto check = data::recheck_printer(c, records);
    EXPECT_EQ(check.shift, 2);
    EXPECT_EQ(c.printer, 3);
    EXPECT_EQ(c.title_font.record, 4);
    EXPECT_EQ(c.report_font.record, 5);
    EXPECT_EQ(c.wide_font.record, 6);
    EXPECT_EQ(c.port, 2);
    EXPECT_EQ(check.active.font, data::decode_font(records[4]));
}

TEST(ConfigPrinter, ShiftDropsFontsThatNoLongerBelongToThePrinter) {
    auto records = fixture_records();
    // Two records in front, and the printer lost its last font.
    records.insert(records.begin(), {font_record("XXXXXX"), font_record("XXXXXX")});
    // With two records in front the printer is number 3 and its fonts are 4 to 6. Index 5 is
    // number 6, the last font; once it is gone the laser printer moves up into that number.
    records.erase(records.begin() + 5);
    ConfigRecord c = dot_matrix_setup();
    c.title_font.record = -1;  // a soft font is neither moved nor tested
    const auto check = data::recheck_printer(c, records);
    EXPECT_EQ(check.shift, 2);
    EXPECT_EQ(c.title_font.record, -1);
    EXPECT_EQ(c.report_font.record, 5);
    EXPECT_EQ(c.wide_font.record, 0);  // now the laser printer's record
}

TEST(ConfigPrinter, NumbersPastTheEndLeaveNoPrinter) {
    const auto records = fixture_records();
    ConfigRecord c = dot_matrix_setup();
    c.printer = 6;  // a font record with nothing but fonts after it
    auto check = data::recheck_printer(c, records);
    EXPECT_TRUE(check.printer_lost);
    EXPECT_EQ(c.printer, 0);
    EXPECT_EQ(c.port, 0);
    EXPECT_EQ(check.active.printer, data::PrinterDefinition{});
    EXPECT_EQ(check.active.font, data::FontDefinition{});

    c = dot_matrix_setup();
    c.printer = 400;
    check = data::recheck_printer(c, records);
    EXPECT_TRUE(check.printer_lost);
    EXPECT_EQ(c.printer, 0);

    c = dot_matrix_setup();
    check = data::recheck_printer(c, {});
    EXPECT_TRUE(check.printer_lost);
}

TEST(ConfigPrinter, LaserPrinterHasNoActiveDefinitionsAndFontPastEndIsDropped) {
    auto records = fixture_records();
    records.insert(records.begin(), font_record("XXXXXX"));
    ConfigRecord c;
    c.printer = 5;  // was the laser printer, now at 6
    c.report_font.record = 6;
    // 40 + 1 = 41 lies past the seven records, so the number becomes 0 instead of pointing at
    // nothing.
    c.wide_font.record = 40;
    const auto check = data::recheck_printer(c, records);
    EXPECT_EQ(c.printer, 6);
    EXPECT_EQ(c.printer_id, "LAS001");
    EXPECT_EQ(c.report_font.record, 7);
    EXPECT_EQ(c.wide_font.record, 0);
    EXPECT_EQ(check.active.printer, data::PrinterDefinition{});
    EXPECT_EQ(check.active.font, data::FontDefinition{});
}

TEST(ConfigPrinter, PartRecordAtTheEndIsNotARecord) {
    // 2 * 108 + 50 = 266 bytes: two whole records, and a rest of 50 that is too short to be a
    // third.
    EXPECT_EQ(data::printer_records(std::string(108 * 2 + 50, '.')).size(), 2u);
}

}  // namespace
