/*
 * Checks the printer file from its bytes up to the choices made from it. Printers and fonts share
 * one list of 108-byte records, numbered from 1, and a printer's fonts are the records that
 * directly follow it, so most tests build such a list with the two helpers and look up record
 * numbers in it. The set-up tests then check how a chosen printer, port or font changes the
 * configuration, and which width notes follow. The last tests read whole files, with a part
 * record, with nothing in them or with garbage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/text.h"
#include "data/config_printer.h"
#include "data/printer_definitions.h"
#include "data/printer_file.h"
#include "data/printer_setup.h"
#include "support/temp_dir.h"

namespace {

using data::FontDefinition;
using data::PrinterDefinition;
using data::PrinterType;

PrinterDefinition printer(PrinterType type, const std::string& id, int carriage = 8) {
    // The codes for emphasis are split in two literals because E and F are hex digits: in one
    // literal they would be read as part of the \x escape. The W, @ and - of the other codes are
    // not hex digits and need no split.
    return PrinterDefinition{.type = type,
                             .name = "Printer " + id,
                             .id = id,
                             .init_codes = "\x1B@",
                             .underline_on = "\x1B-1",
                             .underline_off = "\x1B-0",
                             .emphasis_on =
                                 "\x1B"
                                 "E",
                             .emphasis_off =
                                 "\x1B"
                                 "F",
                             .carriage_width = static_cast<std::int16_t>(carriage),
                             .subtitle_on = "\x1BW1",
                             .subtitle_off = "\x1BW0"};
}

// With the HMI left at 0 a font has only its fixed pitch; the tests that give an HMI mostly set
// the pitch to 0, so that the pitch has to be worked out.
FontDefinition font(const std::string& id, const std::string& name, int pitch, float hmi = 0.0F) {
    return FontDefinition{.printer_id = id,
                          .name = name,
                          .pitch = static_cast<std::int16_t>(pitch),
                          .hmi = hmi,
                          .select_codes = "\x1BP\x12"};
}

TEST(PrinterDefinitions, RecordsRoundTripWithZerosInTheUnusedBytes) {
    // The offsets below are the file's layout, so a change to one of them makes existing printer
    // files unreadable.
    const std::string p = data::encode_printer(printer(PrinterType::kDotMatrix, "EP9080", 15));
    ASSERT_EQ(p.size(), data::kPrinterRecordSize);
    EXPECT_EQ(p[0], '.');
    EXPECT_EQ(p.substr(1, 10), "Printer EP");
    EXPECT_EQ(p.substr(30, 6), "EP9080");
    // Text shorter than its field is filled with spaces: 2 bytes of code and 13 spaces make the
    // 15. The unused bytes are zeros instead.
    EXPECT_EQ(p.substr(36, 15), "\x1B@" + std::string(13, ' '));
    // The width is stored as a binary number, not as the digits 1 and 5.
    EXPECT_EQ(p[61], 15);
    EXPECT_EQ(p.substr(63, 13), std::string(13, '\0'));
    EXPECT_EQ(p.substr(76, 6), "\x1BW1\x1BW0");
    // 82 and 26 make 108, so this covers the record to its end.
    EXPECT_EQ(p.substr(82), std::string(26, '\0'));
    const PrinterDefinition back = data::decode_printer(p);
    EXPECT_EQ(back.type, PrinterType::kDotMatrix);
    // A decoded field still has its padding, so it is trimmed before it is compared.
    EXPECT_EQ(base::trim_field(back.init_codes), "\x1B@");
    EXPECT_EQ(back.carriage_width, 15);
    // Encoding what was decoded has to give the same bytes, or reading and saving a record would
    // alter it.
    EXPECT_EQ(data::encode_printer(back), p);
    EXPECT_EQ(data::encode_printer(printer(PrinterType::kLaser, "PCL"))[0], '>');

    const std::string f = data::encode_font(font("EP9080", "Pica", 0, 7.0F));
    EXPECT_EQ(f.substr(0, 6), "EP9080");
    // The length is given because the bytes begin with zeros, and a plain literal would end at the
    // first. 7.0 is 40E00000 in hex, stored lowest byte first.
    EXPECT_EQ(f.substr(43, 4), std::string("\x00\x00\xE0\x40", 4));  // 7.0 in single precision
    EXPECT_EQ(f.substr(47, 2), std::string(2, '\0'));
    EXPECT_EQ(f.substr(65), std::string(43, '\0'));
    EXPECT_EQ(data::decode_font(f).hmi, 7.0F);
    EXPECT_EQ(data::encode_font(data::decode_font(f)), f);
}

TEST(PrinterDefinitions, EffectivePitch) {
    // Converting a NaN or an infinity to an integer is undefined in C++, so neither may reach the
    // division; the cases expect 0 for both.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int pitch;
        float hmi;
        int chosen;
        int expected;
    };
    // 120 \ HMI is BASIC's integer division: the HMI is rounded first, halves
    // to the even neighbour (6.5 to 6, 7.5 to 8); one that rounds to 0 gives
    // no pitch.
    const Case cases[] = {
        {10, 0.0F, 0, 10}, {17, 12.0F, 5, 17}, {-1, 7.0F, 15, 15}, {-1, 0.0F, 0, 0},   {0, 7.0F, 0, 17},
        {0, 12.0F, 0, 10}, {0, 10.0F, 0, 12},  {0, 0.0F, 9, 0},    {0, -3.0F, 0, 0},   {0, nan, 0, 0},
        {0, inf, 0, 0},    {0, 1e-30F, 0, 0},  {0, 200.0F, 0, 0},  {-5, 12.0F, 0, 10}, {0, 7.2F, 0, 17},
        {0, 6.5F, 0, 20},  {0, 7.5F, 0, 15},   {0, 9.6F, 0, 12},   {0, 0.5F, 0, 0},    {0, 0.6F, 0, 120},
        {0, 120.4F, 0, 1}, {0, 120.6F, 0, 0},  {0, -0.4F, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data::effective_pitch(font("X", "F", c.pitch, c.hmi), c.chosen), c.expected)
            << c.pitch << " " << c.hmi << " " << c.chosen;
    }
}

// A file of printers and their fonts, as records.
std::vector<std::string> records_of(const std::vector<std::string>& encoded) { return encoded; }

// The order matters as much as the contents, and the tests below use the numbers at the right.
// Record 8 names LAS001 but comes after the fonts of DOT001, so it belongs to no printer's list.
std::vector<std::string> two_lasers_and_a_dot_matrix() {
    return records_of({
        data::encode_printer(printer(PrinterType::kLaser, "LAS001")),      // 1
        data::encode_font(font("LAS001", "Courier 10", 0, 12.0F)),         // 2
        data::encode_font(font("LAS001", "Univers", 12)),                  // 3
        data::encode_printer(printer(PrinterType::kLaser, "LAS002")),      // 4, no fonts
        data::encode_printer(printer(PrinterType::kDotMatrix, "DOT001")),  // 5
        data::encode_font(font("DOT001", "  Pica 10 cpi  ", 10)),          // 6
        data::encode_font(font("DOT001", "Proportional", -1)),             // 7
        data::encode_font(font("LAS001", "Not in a run", 10)),             // 8
    });
}

TEST(PrinterChoosers, PrinterListsFilterByKindInFileOrder) {
    const auto records = two_lasers_and_a_dot_matrix();
    struct Case {
        data::PrinterFilter filter;
        // Record numbers in the file, not places in the list: the dot matrix printer is listed
        // first under its own filter, yet its number is 5.
        std::vector<int> listed;
    };
    const Case cases[] = {
        {data::PrinterFilter::kBoth, {1, 4, 5}},
        {data::PrinterFilter::kLaser, {1, 4}},
        {data::PrinterFilter::kDotMatrix, {5}},
    };
    for (const Case& c : cases) {
        std::vector<int> listed;
        for (const data::PrinterChoice& p : data::printer_choices(records, c.filter))
            listed.push_back(p.record);
        EXPECT_EQ(listed, c.listed);
    }
    const auto both = data::printer_choices(records, data::PrinterFilter::kBoth);
    EXPECT_EQ(both[2].name, "Printer DOT001");
    EXPECT_EQ(data::first_printer_entry(both, 0), 1);  // "«None»"
    // Entries count from 1 and the first is taken by the entry for no printer, so record 4, second
    // of the printers listed, is entry 3.
    EXPECT_EQ(data::first_printer_entry(both, 4), 3);
    EXPECT_EQ(data::first_printer_entry(both, 5), 4);
}

TEST(PrinterChoosers, ListsHoldNoMoreThanFiftyEntries) {
    std::vector<std::string> records;
    for (int i = 0; i < 60; ++i)
        records.push_back(data::encode_printer(printer(PrinterType::kLaser, "L" + std::to_string(i))));
    // 60 printers are cut to 49, since the entry for no printer is the fiftieth.
    EXPECT_EQ(data::printer_choices(records, data::PrinterFilter::kBoth).size(), 49u);
    std::vector<std::string> laser = {records[0]};
    std::vector<std::string> dot = {data::encode_printer(printer(PrinterType::kDotMatrix, "L0"))};
    for (int i = 0; i < 60; ++i) {
        // Both printers have the id L0, so the same encoded fonts serve for either list.
        laser.push_back(data::encode_font(font("L0", "F" + std::to_string(i), 0, 12.0F)));
        dot.push_back(laser.back());
    }
    EXPECT_EQ(data::font_choices(laser, 1).size(), 49u);  // after "«Select a soft font»"
    // A dot matrix printer has no entry for a soft font, so its list has room for one font more.
    EXPECT_EQ(data::font_choices(dot, 1).size(), 50u);
}

TEST(PrinterChoosers, FontListIsTheRunDirectlyAfterThePrinter) {
    const auto records = two_lasers_and_a_dot_matrix();
    const auto lasers = data::font_choices(records, 1);
    // Records 2 and 3 only: the run ends at the next printer, so record 8 is not picked up
    // although its id matches.
    ASSERT_EQ(lasers.size(), 2u);
    EXPECT_EQ(lasers[0].record, 2);
    EXPECT_EQ(lasers[1].name, "Univers");
    EXPECT_EQ(lasers[1].pitch, 12);
    const auto dots = data::font_choices(records, 5);
    ASSERT_EQ(dots.size(), 2u);
    // The name was stored with two spaces before it; the list shows it trimmed at both ends.
    EXPECT_EQ(dots[0].name, "Pica 10 cpi");
    // The list gives the pitch as stored, so the -1 is still there for the caller to ask for a
    // size.
    EXPECT_EQ(dots[1].pitch, -1);
    // A printer whose next record belongs to another printer has no fonts,
    // and neither has a record that is no printer or a number off the file.
    for (const int n : {4, 2, 0, 9, -1}) EXPECT_TRUE(data::font_choices(records, n).empty()) << n;
}

TEST(PrinterSetUp, AnotherPrinterOrPortClearsTheFonts) {
    data::ConfigRecord c;
    c.printer = 5;
    c.port = 1;
    // The record is taken by value, so c keeps its empty font slots and each case starts from the
    // same fonts.
    const auto with_fonts = [](data::ConfigRecord r) {
        r.title_font.record = 6;
        r.report_font.record = 6;
        // A record of -1 stands for a soft font, which is named by its file and not by a record;
        // it has to be cleared like the others.
        r.wide_font.record = -1;
        return r;
    };
    struct Case {
        int printer;
        int port;
        bool changed;
    };
    // Only the case with both the same printer and the same port keeps the fonts. A new port alone
    // clears them, and so does going to printer 0, which is none.
    for (const Case& k : {Case{5, 1, false}, Case{1, 1, true}, Case{5, 2, true}, Case{0, 1, true}}) {
        data::ConfigRecord r = with_fonts(c);
        EXPECT_EQ(data::choose_printer(r, k.printer, k.port), k.changed);
        EXPECT_EQ(r.printer, k.printer);
        EXPECT_EQ(r.port, k.port);
        EXPECT_EQ(r.title_font.record, k.changed ? 0 : 6);
        EXPECT_EQ(r.report_font.record, k.changed ? 0 : 6);
        EXPECT_EQ(r.wide_font.record, k.changed ? 0 : -1);
    }
}

TEST(PrinterSetUp, FontAnswerReplacesTheSlotOnlyWhenItDiffers) {
    // The soft font's file name fills a 30-character field with spaces, so an empty name is 30
    // spaces and not an empty string.
    const data::FontSlot start{6, 0, std::string(30, ' ')};
    struct Case {
        data::FontAnswer answer;
        bool changed;
        data::FontSlot after;
    };
    const std::string soft = "C:\\FONTS\\TMS12.SFP";
    // An answer with record 0 chooses nothing, so its size of 12 is ignored. Otherwise a
    // difference in the record or in the size alone is enough to replace the slot.
    const Case cases[] = {
        {{.record = 0, .size = 12}, false, start},
        {{.record = 6, .size = 0}, false, start},
        {{.record = 7, .size = 0}, true, {7, 0, std::string(30, ' ')}},
        {{.record = 6, .size = 14}, true, {6, 14, std::string(30, ' ')}},
        {{.record = -1, .size = 0, .soft_file = soft},
         true,
         {-1, 0, soft + std::string(30 - soft.size(), ' ')}},
    };
    for (const Case& c : cases) {
        data::FontSlot slot = start;
        EXPECT_EQ(data::choose_font(slot, c.answer), c.changed) << c.answer.record;
        EXPECT_EQ(slot, c.after) << c.answer.record;
    }
    // The slot holds the name padded and the answer brings it bare: the same file has to count as
    // no change, while another file under the same -1 is a change.
    data::FontSlot slot{-1, 0, soft + std::string(30 - soft.size(), ' ')};
    EXPECT_FALSE(data::choose_font(slot, {.record = -1, .size = 0, .soft_file = soft}));
    EXPECT_TRUE(data::choose_font(slot, {.record = -1, .size = 0, .soft_file = "C:\\OTHER.SFP"}));
}

TEST(PrinterSetUp, LinesPerPageEntry) {
    // Entries under 20 are raised to 20, and from 20 up they are kept: 19 and 20 are the two sides
    // of the limit.
    for (const auto& [typed, stored] : {std::pair{5, 20}, {0, 20}, {19, 20}, {20, 20}, {66, 66}, {99, 99}}) {
        EXPECT_EQ(data::lines_per_page_from_entry(typed), stored) << typed;
    }
}

TEST(PrinterSetUp, WidthNotes) {
    EXPECT_EQ(
        data::narrow_carriage_note(printer(PrinterType::kDotMatrix, "A", 8)),
        "The printer you selected has a carriage width of 8 inches which is too narrow to print the Work "
        "On-hand report.");
    EXPECT_EQ(data::narrow_carriage_note(printer(PrinterType::kDotMatrix, "A", 15)), "");
    // The arguments are the carriage width in inches and the font's pitch; the pitch is repeated
    // in the note.
    EXPECT_EQ(
        data::wide_paper_note(8, 17),
        "You will need 12-inch paper to print the Work On-hand/Completed reports using the 17cpi font you "
        "have selected.");
    // Carriage times pitch gives the columns that fit: 255 at 17 to the inch, 150 at 10 and 450 at
    // 30.
    EXPECT_NE(data::wide_paper_note(15, 17), "");  // fits the carriage, but needs paper over 8 inches
    EXPECT_NE(data::wide_paper_note(15, 10), "");  // 150 columns only
    // A pitch of 0 is what effective_pitch gives for a font without one; there is no width to work
    // out from it, so there is no note.
    EXPECT_EQ(data::wide_paper_note(15, 0), "");
    EXPECT_EQ(data::wide_paper_note(15, 30), "");  // 7-inch paper, 450 columns
}

TEST(PrinterFile, PartRecordAndMissingFileAreReported) {
    test_support::TempDir dir;
    test_support::ChangeDir cd(dir.path());
    const auto records = two_lasers_and_a_dot_matrix();
    // Two whole records and 50 bytes, 266 in all: the two are kept and the 50 are counted apart.
    test_support::write_file(dir / "PRINTER.DAT", records[0] + records[1] + std::string(50, 'x'));
    data::PrinterFile file;
    ASSERT_EQ(data::read_printer_file("PRINTER.DAT", file), base::Status::kOk);
    EXPECT_EQ(file.records.size(), 2u);
    EXPECT_EQ(file.part_record_bytes, 50u);
    EXPECT_EQ(data::printer_file_problem("PRINTER.DAT", file),
              "PRINTER.DAT is damaged: it ends with 50 bytes of a part record (its records are 108 bytes), "
              "which are left out.");
    test_support::write_file(dir / "PRINTER.DAT", "");
    // The file is found whatever the case of its name. The same variable is read into again, so
    // the two records and the 50 bytes of the first read have to be gone from it.
    ASSERT_EQ(data::read_printer_file("printer.dat", file), base::Status::kOk);
    EXPECT_TRUE(file.records.empty());
    EXPECT_EQ(data::printer_file_problem("PRINTER.DAT", file), "");
    EXPECT_EQ(data::read_printer_file("NONE.DAT", file), base::Status::kFileNotFound);
}

TEST(PrinterFile, GarbageRecordsGiveNoPrinterAndNoCrash) {
    std::string bytes;
    // The bytes come from a formula rather than a random source, so a failure can be repeated.
    // They fill exactly 20 records.
    for (int i = 0; i < 108 * 20; ++i) bytes += static_cast<char>((i * 7919 + 13) % 256);
    bytes[0] = '.';  // one record looks like a printer
    const auto records = data::printer_records(bytes);
    // 0 and 21 lie just outside the 20 records, so the look-ups are tried past both ends too.
    for (int n = 0; n <= 21; ++n) {
        for (const data::FontChoice& f : data::font_choices(records, n)) EXPECT_LE(f.name.size(), 35u);
        if (const auto f = data::font_at(records, n)) {
            // Whatever pitch and HMI the garbage decodes to, the result may be 0 for none but
            // never negative.
            EXPECT_GE(data::effective_pitch(*f, 0), 0) << n;
        }
    }
    data::ConfigRecord c;
    c.printer = 3;
    c.report_font.record = 4;
    const data::PrinterCheck check = data::recheck_printer(c, records);
    // Either the configured printer is reported lost or its number does lead to a printer record.
    // The record is looked up only when it is not lost, and the 1 is taken off because record
    // numbers start at 1.
    EXPECT_TRUE(check.printer_lost ||
                data::is_printer_record(records[static_cast<std::size_t>(c.printer) - 1]));
    // Holds because of the '.' put in the first byte, which makes record 1 a printer.
    EXPECT_FALSE(data::printer_choices(records, data::PrinterFilter::kBoth).empty());
}

}  // namespace
