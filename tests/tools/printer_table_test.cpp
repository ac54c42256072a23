/*
 * Feeds hand-written tables to the printer table reader and decodes the resulting records with the
 * data module's own functions, so the writer and the reader of the record layout have to agree.
 * Control strings are tried first, then a small good table, then tables with one mistake. The
 * later tests load the built PRINTER.DAT through a fixture, compare it with the source table and
 * look up printers by name. Record numbers handed to the data functions count from 1, while the
 * vectors are indexed from 0, hence the "- 1" at the lookups.
 */
#include "tools/printer_table.h"

#include <gtest/gtest.h>

#include <set>

#include "base/text.h"
#include "data/config_printer.h"
#include "data/printer_definitions.h"
#include "data/printer_file.h"
#include "support/temp_dir.h"

namespace {

// Text between angle brackets is a control name or a decimal byte value, and everything else
// stands for itself. Plain text has to be printable ASCII: the accented letter and the raw tab are
// both refused.
TEST(PrinterTable, ControlStrings) {
    struct Case {
        const char* text;
        bool ok;
        // Held as std::string because the <NUL> row expects a zero as the first of its three
        // bytes. A plain literal would end there, so that row gives its length.
        std::string bytes;
    };
    // In the third row <27> gives byte 0x1B, <SP> a blank, x itself and <60> a "<". The last ">"
    // has no open bracket before it and is taken as it stands. 256 is refused because it does not
    // fit in a byte.
    const Case cases[] = {
        {"<ESC>@", true, "\x1B@"},
        {"<ESC>(s0p10h12v3T", true, "\x1B(s0p10h12v3T"},
        {"<27><SP>x<60>>", true, "\x1B x<>"},
        {"<NUL><DEL><255>", true, std::string("\0\x7F\xFF", 3)},
        {"<DC2><SI><FF>", true, "\x12\x0F\x0C"},
        {"", true, ""},
        {"<FOO>", false, ""},
        {"<ESC", false, ""},
        {"<256>", false, ""},
        {"<>", false, ""},
        {"caf\xC3\xA9", false, ""},
        {"a\tb", false, ""},
    };
    for (const Case& c : cases) {
        std::string bytes;
        std::string why;
        EXPECT_EQ(tools::parse_control_string(c.text, bytes, why), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        } else {
            // A refused string has to come with a reason, since the table reader puts it into its
            // message for the line.
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}

// Covers a comment line, blank line, runs of blanks, keys left out and same-fonts-as, which names
// an earlier printer by its id. The first font name holds blanks, so a name runs to the end of its
// line.
constexpr const char* kSmallTable = R"(# two printers
printer dot-matrix  Narrow
    id          NAR001
    carriage    8
    init        <ESC>@
    emphasis-on <ESC>E
font Pica 10 cpi
    pitch       10
    select      <ESC>P<DC2>
font Chosen
    pitch       -1

printer laser Laser
    id          LAS
font Fixed
    hmi         7.0
    select      <ESC>(s0p17H
printer dot-matrix Wide
    id          WIDE01
    carriage    15
    same-fonts-as NAR001
)";

TEST(PrinterTable, ReadsPrintersAndTheirFontsIntoRecords) {
    const tools::PrinterTable t = tools::read_printer_table(kSmallTable);
    // The message after << is evaluated only when the assertion fails, so errors[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    // Records follow the table's order: Narrow at index 0 with its fonts at 1 and 2, Laser at 3
    // with its font at 4, then Wide at 5 with copies of Narrow's two fonts at 6 and 7.
    ASSERT_EQ(t.records.size(), 8u);
    const data::PrinterDefinition narrow = data::decode_printer(t.records[0]);
    EXPECT_EQ(narrow.type, data::PrinterType::kDotMatrix);
    EXPECT_EQ(base::trim_field(narrow.name), "Narrow");
    EXPECT_EQ(narrow.carriage_width, 8);
    EXPECT_EQ(base::trim_field(narrow.init_codes), "\x1B@");
    // The expected text is split in two because "\x1BE" would be read as a single hexadecimal
    // escape, E being a hex digit.
    EXPECT_EQ(base::trim_field(narrow.emphasis_on),
              "\x1B"
              "E");
    // A key left out of the table gives an empty field, not an error.
    EXPECT_EQ(base::trim_field(narrow.emphasis_off), "");
    const data::FontDefinition pica = data::decode_font(t.records[1]);
    EXPECT_EQ(pica.printer_id, "NAR001");
    EXPECT_EQ(pica.pitch, 10);
    EXPECT_EQ(data::decode_font(t.records[2]).pitch, -1);
    // A laser printer's record is told by its first byte, '>'.
    EXPECT_EQ(t.records[3][0], '>');
    const data::FontDefinition fixed = data::decode_font(t.records[4]);
    // The identifier field is six characters wide, so a shorter one comes back padded with blanks.
    // NAR001 above fills it exactly.
    EXPECT_EQ(fixed.printer_id, "LAS   ");
    // The font gives no pitch, only an hmi of 7.0 in 1/120 inch: 120 / 7.0 is 17.14, which comes
    // out as 17 characters per inch.
    EXPECT_EQ(data::effective_pitch(fixed, 0), 17);
    // The wide printer has the narrow one's fonts under its own identifier.
    const auto wide_fonts = data::font_choices(t.records, 6);
    ASSERT_EQ(wide_fonts.size(), 2u);
    EXPECT_EQ(wide_fonts[0].name, "Pica 10 cpi");
    EXPECT_EQ(data::decode_font(t.records[6]).printer_id, "WIDE01");
}

// Each table is meant to hold one mistake, so the first error is the one compared. Line numbers
// count from 1 and refer to the line with the fault, which for a duplicate id is the second one.
TEST(PrinterTable, MistakesAreNamedWithTheirLine) {
    struct Case {
        const char* table;
        const char* error;
    };
    // The lengths are those of the bytes sent, not of the text: the long init is 2 + 5 + 5 + 5 =
    // 17 bytes, with <ESC> counting as one. The long name has 30 characters, one over the limit.
    const Case cases[] = {
        {"font F\n", "line 1: a font before the first printer"},
        {"id X\n", "line 1: \"id\" before the first printer"},
        {"printer inkjet P\n id P\n", "line 1: a printer is \"dot-matrix\" or \"laser\", not \"inkjet\""},
        {"printer laser\n id P\n", "line 1: the printer has no name"},
        {"printer laser 123456789012345678901234567890\n id P\n",
         "line 1: the printer name \"123456789012345678901234567890\" is longer than its 29 characters"},
        {"printer laser P\n id P\n colour red\n", "line 3: \"colour\" is no key of a printer"},
        {"printer laser P\n id P\nfont F\n weight 3\n", "line 4: \"weight\" is no key of a font"},
        {"printer laser P\n id P\n init <ESC>E<ESC>&l0O<ESC>&k2G<ESC>&l6D\n",
         "line 3: init holds 17 bytes, more than its 15"},
        {"printer laser P\n id P\n emphasis-on <ESC>(s3B\n",
         "line 3: emphasis-on holds 5 bytes, more than its 2"},
        {"printer laser P\n id P\n init <ESC>E<SP>\n",
         "line 3: init starts or ends with a blank, a NUL or byte 255, which are not sent"},
        {"printer laser P\n id P\nfont F\n select <ESC>-<NUL>\n",
         "line 4: select starts or ends with a blank, a NUL or byte 255, which are not sent"},
        {"printer laser P\n id P\n init <ESCAPE>\n", "line 3: init: \"<ESCAPE>\": \"<\" starts a control"},
        {"printer laser P\n id .P\n", "line 2: an identifier has 1 to 6 characters"},
        {"printer laser P\n id LONGID7\n", "line 2: an identifier has 1 to 6 characters"},
        {"printer laser P\n id P\nprinter laser Q\n id P\n", "line 4: the identifier \"P\" is given twice"},
        {"printer laser P\n", "printer \"P\" has no id"},
        {"printer laser P\n id P\n carriage wide\n", "line 3: carriage is a width in whole inches, 1 to 99"},
        {"printer laser P\n id P\nfont F\n pitch -2\n", "line 4: pitch is -1 (chosen by the user)"},
        {"printer laser P\n id P\nfont F\n hmi -1\n", "line 4: hmi is a number of 1/120 inches, 0 or more"},
        {"printer laser P\n id P\n same-fonts-as Q\n",
         "line 3: no printer before this one has the identifier"},
        {"# nothing\n", "the table holds no printer"},
    };
    for (const Case& c : cases) {
        const tools::PrinterTable t = tools::read_printer_table(c.table);
        ASSERT_FALSE(t.errors.empty()) << c.table;
        // A search for part of the message, so an expected text may stop before the message does.
        EXPECT_NE(t.errors[0].find(c.error), std::string::npos) << t.errors[0];
        // One mistake leaves no records at all, not even those of the printers read before it.
        EXPECT_TRUE(t.records.empty());
    }
}

// The PRINTER.DAT that ships, made by the build from share/source/printers.txt.
class ShippedPrinterFile : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the file is read afresh every time.
    std::vector<std::string> records =
        data::printer_records(test_support::read_file(std::string(LW_BINARY_DIR) + "/app/PRINTER.DAT"));

    // Gives the record number, counted from 1, or 0 when no printer has that name. Callers have to
    // rule out 0 before they subtract 1 for an index.
    int printer_named(const std::string& name) const {
        for (const data::PrinterChoice& p : data::printer_choices(records, data::PrinterFilter::kBoth)) {
            if (p.name == name) return p.record;
        }
        return 0;
    }
    // The set drops pitches that several fonts share. The dereference of font_at relies on
    // f.record coming from font_choices over the same records.
    std::set<int> pitches(int printer) const {
        std::set<int> out;
        for (const data::FontChoice& f : data::font_choices(records, printer)) {
            out.insert(data::effective_pitch(*data::font_at(records, f.record), 0));
        }
        return out;
    }
};

// Compares whole records, so a PRINTER.DAT built from another state of the table fails here.
TEST_F(ShippedPrinterFile, IsTheTableAsTheBuildMadeIt) {
    const std::string table =
        test_support::read_file(std::string(LW_SOURCE_DIR) + "/share/source/printers.txt");
    const tools::PrinterTable t = tools::read_printer_table(table);
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    EXPECT_EQ(t.records, records);
}

TEST_F(ShippedPrinterFile, HoldsThePrintersOfEachKindWithTheirFonts) {
    const int narrow = printer_named("ESC/P 9-pin, 80 columns");
    const int wide = printer_named("ESC/P 9-pin, 15-inch carriage");
    const int ibm = printer_named("IBM-compatible dot matrix");
    const int laser = printer_named("PCL laser printer");
    const int plain = printer_named("Plain text (any CUPS printer)");
    // Has to stop the test when a name is not found: 0 - 1 as std::size_t would wrap to a huge
    // index below.
    ASSERT_TRUE(narrow && wide && ibm && laser && plain);
    EXPECT_EQ(data::decode_printer(records[static_cast<std::size_t>(narrow) - 1]).carriage_width, 8);
    EXPECT_GE(data::decode_printer(records[static_cast<std::size_t>(wide) - 1]).carriage_width, 15);
    EXPECT_EQ(
        base::trim_field(data::decode_printer(records[static_cast<std::size_t>(narrow) - 1]).init_codes),
        "\x1B@");
    EXPECT_EQ(records[static_cast<std::size_t>(laser) - 1][0], '>');
    // The plain printer's pitches are compared as a complete set; for the others it is enough that
    // one expected pitch is among them.
    EXPECT_EQ(pitches(plain), (std::set<int>{10, 12, 15, 17}));
    EXPECT_TRUE(pitches(narrow).contains(17));
    EXPECT_TRUE(pitches(ibm).contains(12));
    const data::PrinterDefinition plain_printer =
        data::decode_printer(records[static_cast<std::size_t>(plain) - 1]);
    // Plain text means that no control codes are sent. The loop goes over pointers, so the decoded
    // printer has to outlive it.
    for (const std::string* codes : {&plain_printer.init_codes, &plain_printer.emphasis_on,
                                     &plain_printer.underline_on, &plain_printer.subtitle_on}) {
        EXPECT_EQ(base::trim_field(*codes), "");
    }
    // Each flag is gathered over all fonts of the printer, so one font of the kind is enough to
    // set it.
    bool chosen_pitch = false;
    bool laser_fixed_with_hmi = false;
    bool laser_scalable = false;
    for (const data::FontChoice& f : data::font_choices(records, narrow)) chosen_pitch |= f.pitch == -1;
    for (const data::FontChoice& f : data::font_choices(records, laser)) {
        const data::FontDefinition d = *data::font_at(records, f.record);
        // A pitch of 0 leaves the width to hmi, as with the font Fixed in the small table. Any
        // other pitch is counted as scalable here.
        laser_fixed_with_hmi |= d.pitch == 0 && d.hmi > 0;
        laser_scalable |= d.pitch != 0;
    }
    EXPECT_TRUE(chosen_pitch);
    EXPECT_TRUE(laser_fixed_with_hmi);
    EXPECT_TRUE(laser_scalable);
}

TEST_F(ShippedPrinterFile, UnusedBytesAreZerosAndEveryPrinterHasFonts) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& r = records[i];
        if (data::is_printer_record(r)) {
            EXPECT_EQ(r.substr(63, 13), std::string(13, '\0')) << i + 1;
            // Comparing the tail to the end also fixes the record length: 82 + 26 is 108, the same
            // as 65 + 43 for a font record.
            EXPECT_EQ(r.substr(82), std::string(26, '\0')) << i + 1;
            EXPECT_FALSE(data::font_choices(records, static_cast<int>(i + 1)).empty()) << i + 1;
        } else {
            EXPECT_EQ(r.substr(47, 2), std::string(2, '\0')) << i + 1;
            EXPECT_EQ(r.substr(65), std::string(43, '\0')) << i + 1;
        }
    }
}

}  // namespace
