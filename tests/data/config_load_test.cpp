/*
 * Exercises loading and saving Config.KTB and the printer and font definitions that its record
 * numbers select in PRINTER.DAT. Each test works in its own temporary directory: it writes the
 * files it needs, calls load_config, then looks at the data globals, the returned problems and the
 * bytes on disk. Record numbers count from 1 and records are 108 bytes long. Loading leaves an
 * existing Config.KTB alone, except that record numbers which have moved are saved at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/byte_order.h"
#include "data/config.h"
#include "data/config_printer.h"
#include "os/file_services.h"
#include "support/temp_dir.h"
#include "ui/platform/headless.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

// As the tests use it, record 1 is a printer with fonts in records 2 to 4, and record 5 is a laser
// printer with a font in record 6.
std::string fixture_printer_dat() {
    return read_file(std::string(LW_SOURCE_DIR) + "/tests/data/data/PRINTER.DAT");
}

// A host directory as the program names it: "C:\TMP\...\".
std::string dos_dir(const fs::path& p) {
    // The slash added at the end becomes the final backslash: /tmp/x turns into C:\tmp\x\.
    std::string s = "C:" + p.string() + "/";
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

class ConfigLoad : public ::testing::Test {
protected:
    // Must be declared before cd, which takes its path; members are destroyed in reverse order, so
    // cd is also gone before the directory is.
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        data::reset_config();
        platform::headless::reset();
        // current_fiscal_year depends on this date: August 1994 gives 1994 with the default
        // settings and 1995 with first month 7 and offset 1.
        platform::headless::set_date(8, 15, 1994);
    }
    void TearDown() override {
        data::reset_config();
        platform::headless::reset();
    }
    std::string config_bytes() const { return read_file(dir / "Config.KTB"); }
};

TEST_F(ConfigLoad, MissingFileIsCreatedWithTheDefaults) {
    write_file(dir / "PRINTER.DAT", fixture_printer_dat());
    // Creating the missing file is not a problem to report, so the list stays empty.
    EXPECT_TRUE(data::load_config("").empty());
    EXPECT_EQ(config_bytes(), data::encode_config(data::ConfigRecord{}));
    EXPECT_EQ(data::program_config, data::ConfigRecord{});
    EXPECT_EQ(data::current_fiscal_year, 1994);
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
}

TEST_F(ConfigLoad, LoadMendsLinesPerPageAndJobLetterWithoutRewriting) {
    data::ConfigRecord c;
    c.first_month = 7;
    c.fiscal_offset = 1;
    c.job_letter = " ";
    c.lines_per_page = 0;
    const std::string stored = data::encode_config(c);
    write_file(dir / "config.ktb", stored);  // any case finds the file
    EXPECT_TRUE(data::load_config("").empty());
    EXPECT_EQ(data::program_config.lines_per_page, 55);
    EXPECT_EQ(data::program_config.job_letter, "W");
    EXPECT_EQ(data::current_fiscal_year, 1995);
    // The mended values exist only in memory so far; the file gets them with the save below, where
    // offset 223 holds the lines per page.
    EXPECT_EQ(read_file(dir / "config.ktb"), stored);
    ASSERT_EQ(data::save_config(), Status::kOk);
    EXPECT_EQ(base::get_i16(read_file(dir / "config.ktb"), 223), 55);
}

TEST_F(ConfigLoad, ShortFileGivesAMessageAndDefaultsForTheRest) {
    data::ConfigRecord c;
    c.first_month = 4;
    c.port = 3;
    c.fiscal_offset = 1;
    // The cut falls behind the first month and the port, which keep their stored values, but
    // before the fiscal offset and the job letter, which take their defaults.
    const std::string stored = data::encode_config(c).substr(0, 150);
    write_file(dir / "Config.KTB", stored);
    const auto problems = data::load_config("");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("150 of its 318 bytes"), std::string::npos) << problems[0];
    EXPECT_EQ(data::program_config.first_month, 4);
    EXPECT_EQ(data::program_config.port, 3);
    EXPECT_EQ(data::program_config.fiscal_offset, 0);
    EXPECT_EQ(data::program_config.job_letter, "W");
    EXPECT_EQ(config_bytes(), stored);  // nothing written until a save
}

TEST_F(ConfigLoad, LongerFileIsReadAsItsFirstRecordAndKeepsTheRest) {
    data::ConfigRecord c;
    c.country = 4;
    c.lines_per_page = 66;
    // A save must replace only the 318 bytes of the record and leave these 90 bytes behind it in
    // place.
    const std::string stored = data::encode_config(c) + std::string(90, 'z');
    write_file(dir / "Config.KTB", stored);
    EXPECT_TRUE(data::load_config("").empty());
    EXPECT_EQ(data::program_config, c);
    data::program_config.country = 2;
    ASSERT_EQ(data::save_config(), Status::kOk);
    const std::string saved = config_bytes();
    EXPECT_EQ(base::get_i16(saved, 174), 2);
    EXPECT_EQ(saved.substr(318), std::string(90, 'z'));
}

TEST_F(ConfigLoad, InsertedPrinterRecordsShiftTheNumbersAndSaveAtOnce) {
    // Two foreign records in front of the fixture.
    write_file(dir / "PRINTER.DAT", std::string(216, 'X') + fixture_printer_dat());
    // The foreign records take 2 x 108 = 216 bytes, so the numbers stored here are two too low:
    // the printer is now record 3 and the fonts 2, 3 and 4 are records 4, 5 and 6.
    data::ConfigRecord c;
    c.printer = 1;
    c.title_font.record = 2;
    c.report_font.record = 3;
    c.wide_font.record = 4;
    c.lines_per_page = 60;
    write_file(dir / "Config.KTB", data::encode_config(c));
    EXPECT_TRUE(data::load_config("").empty());
    const std::string saved = config_bytes();
    // Offsets 2, 179, 6 and 40 hold the numbers of the printer and of the title, report and wide
    // fonts, each moved up by two.
    EXPECT_EQ(base::get_i16(saved, 2), 3);
    EXPECT_EQ(base::get_i16(saved, 179), 4);
    EXPECT_EQ(base::get_i16(saved, 6), 5);
    EXPECT_EQ(base::get_i16(saved, 40), 6);
    // The printer's id was not set in c; the load has added it to the saved record.
    EXPECT_EQ(saved.substr(213, 6), "DOT024");
    const auto records = data::printer_records(read_file(dir / "PRINTER.DAT"));
    // The vector counts from 0, so printer record 3 is records[2] and report font record 5 is
    // records[4].
    EXPECT_EQ(data::active_printer, data::decode_printer(records[2]));
    EXPECT_EQ(data::active_font, data::decode_font(records[4]));
}

TEST_F(ConfigLoad, PrinterFileIsLookedForInTheProgramDirectoryToo) {
    test_support::TempDir program;
    write_file(program / "PRINTER.DAT", fixture_printer_dat());
    data::ConfigRecord c;
    c.printer = 1;
    c.report_font.record = 2;
    write_file(dir / "Config.KTB", data::encode_config(c));
    // PRINTER.DAT exists only in the program directory here, while Config.KTB is still read from
    // the current one.
    EXPECT_TRUE(data::load_config(dos_dir(program.path())).empty());
    EXPECT_EQ(data::program_config.printer, 1);
    EXPECT_EQ(data::active_font.printer_id, "DOT024");
}

TEST_F(ConfigLoad, NoPrinterWhenPrinterFileIsMissingOrTheNumberPointsPastItsEnd) {
    data::ConfigRecord c;
    c.printer = 1;
    c.port = 2;
    write_file(dir / "Config.KTB", data::encode_config(c));
    auto problems = data::load_config("");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("PRINTER.DAT"), std::string::npos);
    EXPECT_EQ(data::program_config.printer, 0);
    // Without a printer the port is cleared too, although 2 was stored.
    EXPECT_EQ(data::program_config.port, 0);

    write_file(dir / "PRINTER.DAT", fixture_printer_dat());
    // A number past the last record; the printer file exists this time, so the message points to
    // the Preferences menu instead.
    c.printer = 9;
    write_file(dir / "Config.KTB", data::encode_config(c));
    problems = data::load_config("");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Preferences/Printer"), std::string::npos);
    EXPECT_EQ(data::program_config.printer, 0);
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
}

TEST_F(ConfigLoad, UnreadableOrUnwritableFileIsReportedAndDefaultsAreUsed) {
    // A directory under the file's name makes reading and saving fail even when the test runs with
    // full rights.
    fs::create_directory(dir / "Config.KTB");
    const auto problems = data::load_config("");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("could not be read"), std::string::npos);
    EXPECT_EQ(data::program_config, data::ConfigRecord{});
    EXPECT_NE(data::save_config(), Status::kOk);
}

TEST_F(ConfigLoad, DamagedPrinterFileIsNamedAndItsWholeRecordsAreUsed) {
    data::ConfigRecord c;
    c.printer = 1;
    c.report_font.record = 3;
    write_file(dir / "Config.KTB", data::encode_config(c));
    // Three whole records and 40 bytes of the fourth: printer 1 and font 3 are still complete and
    // must be used.
    write_file(dir / "PRINTER.DAT", fixture_printer_dat().substr(0, 108 * 3 + 40));
    auto problems = data::load_config("");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(
        problems[0],
        "PRINTER.DAT is damaged: it ends with 40 bytes of a part record (its records are 108 bytes), which "
        "are left out.");
    EXPECT_EQ(data::program_config.printer, 1);
    EXPECT_EQ(data::active_font.printer_id, "DOT024");

    // Garbage where the records were: no printer record at all.
    write_file(dir / "PRINTER.DAT", std::string(108 * 4, '\x9C'));
    // Four times 108 bytes is a whole number of records, so no part record is reported, only the
    // printer that can no longer be found.
    problems = data::load_config("");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("not in PRINTER.DAT any more"), std::string::npos) << problems[0];
    EXPECT_EQ(data::program_config.printer, 0);
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
}

TEST_F(ConfigLoad, AcceptedSetUpRefreshesTheActiveDefinitionsWithoutMovingNumbers) {
    write_file(dir / "PRINTER.DAT", fixture_printer_dat());
    EXPECT_TRUE(data::load_config("").empty());
    // The file was just created with the defaults, which select no printer, so nothing is active
    // yet.
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
    const auto records = data::printer_records(fixture_printer_dat());
    data::program_config.printer = 1;
    data::program_config.report_font.record = 4;
    EXPECT_TRUE(data::refresh_active_definitions("").empty());
    EXPECT_EQ(data::active_printer, data::decode_printer(records[0]));
    EXPECT_EQ(data::active_font, data::decode_font(records[3]));
    data::program_config.printer = 5;  // the laser printer: nothing is sent
    data::program_config.report_font.record = 6;
    EXPECT_TRUE(data::refresh_active_definitions("").empty());
    // A laser printer leaves both active definitions empty, while the chosen number stays in the
    // configuration.
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
    EXPECT_EQ(data::active_font, data::FontDefinition{});
    EXPECT_EQ(data::program_config.printer, 5);
}

TEST_F(ConfigLoad, WorkReportUsesTheWideFontForItsRunOnly) {
    write_file(dir / "PRINTER.DAT", fixture_printer_dat());
    data::ConfigRecord c;
    c.printer = 1;
    c.report_font.record = 2;
    c.wide_font.record = 4;
    write_file(dir / "Config.KTB", data::encode_config(c));
    EXPECT_TRUE(data::load_config("").empty());
    const auto records = data::printer_records(fixture_printer_dat());
    EXPECT_EQ(data::active_font, data::decode_font(records[1]));
    {
        // The wide font is active for the life of this object; leaving the braces destroys it and
        // brings the report font back.
        const data::WideReportFont run("");
        EXPECT_TRUE(run.problems.empty());
        EXPECT_EQ(data::active_font, data::decode_font(records[3]));
    }
    EXPECT_EQ(data::active_font, data::decode_font(records[1]));
    // A laser printer: its wide font is used too, and nothing is put back.
    data::program_config.printer = 5;
    data::program_config.wide_font.record = 6;
    {
        const data::WideReportFont run("");
        EXPECT_EQ(data::active_font, data::decode_font(records[5]));
    }
    EXPECT_EQ(data::active_font, data::FontDefinition{});
}

}  // namespace

namespace {

// A Config.KTB that could be made but not written (a full disk) is not left
// behind empty; one that was there keeps its name.
TEST_F(ConfigLoad, AFailedFirstWriteLeavesNoEmptyFile) {
    // Static storage lets the lambda use the counter with an empty capture list. It also keeps its
    // value between runs of the test, hence the separate reset to 0.
    static int changes = 0;
    changes = 0;
    // The create passes; the write fails as on a full disk; the rest pass.
    const os::ChangeHook write_fails = [] { return ++changes == 2 ? Status::kShortTransfer : Status::kOk; };
    os::set_change_hook(write_fails);
    const std::vector<std::string> problems = data::load_config(dos_dir(dir.path()));
    // Taken off before the checks, so that a failed ASSERT cannot leave the hook set for later
    // tests.
    os::set_change_hook(nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Config.KTB could not be created (DOS error -2).");
    EXPECT_FALSE(fs::exists(dir / "Config.KTB"));

    write_file(dir / "Config.KTB", data::encode_config(data::ConfigRecord{}));
    // Counting starts again so that the second change of this save is the one that fails.
    changes = 0;
    os::set_change_hook(write_fails);
    EXPECT_EQ(data::save_config(), Status::kShortTransfer);
    os::set_change_hook(nullptr);
    // The failed save has neither removed nor shortened the file that was there before.
    EXPECT_EQ(fs::file_size(dir / "Config.KTB"), data::kConfigRecordSize);
}

}  // namespace
