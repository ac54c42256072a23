/*
 * Checks how Config.KTB and PRINTER.DAT are loaded, mended and saved. Each test plants files in a
 * temporary directory, calls load_config, and looks at three things: the problem messages it
 * returns, the global settings it fills (program_config, active_printer, active_font,
 * current_fiscal_year), and the bytes on disk. Most mending happens in memory and reaches the file
 * at the next save_config; creating a missing file and shifting printer numbers write at once.
 * Since the settings are global, the fixture resets them around each test.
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

std::string fixture_printer_dat() {
    return read_file(std::string(LW_SOURCE_DIR) + "/tests/data/data/PRINTER.DAT");
}

// A host directory as the program names it: "C:\TMP\...\".
std::string dos_dir(const fs::path& p) {
    // The closing slash is added before the replacement so that it is turned round too: /tmp/ab
    // becomes C:\tmp\ab\. The case of the letters is kept.
    std::string s = "C:" + p.string() + "/";
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

class ConfigLoad : public ::testing::Test {
protected:
    test_support::TempDir dir;
    // Declared after dir because it needs the path, and so destroyed before dir is. With the
    // temporary directory as the current one, the tests can pass an empty program directory and
    // still have their files found.
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        data::reset_config();
        platform::headless::reset();
        // A fixed day, because the current fiscal year is worked out from the date; with the real
        // clock the expected 1994 and 1995 would not hold.
        platform::headless::set_date(8, 15, 1994);
    }
    void TearDown() override {
        data::reset_config();
        platform::headless::reset();
    }
    // Reads the name in exactly this spelling. A test that plants the file under another one must
    // read it back by that name.
    std::string config_bytes() const { return read_file(dir / "Config.KTB"); }
};

TEST_F(ConfigLoad, MissingFileIsCreatedWithTheDefaults) {
    write_file(dir / "PRINTER.DAT", fixture_printer_dat());
    EXPECT_TRUE(data::load_config("").empty());
    // The new file must match the encoded defaults byte for byte, so a changed default shows in
    // the file as well as in memory.
    EXPECT_EQ(config_bytes(), data::encode_config(data::ConfigRecord{}));
    EXPECT_EQ(data::program_config, data::ConfigRecord{});
    EXPECT_EQ(data::current_fiscal_year, 1994);
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
}

TEST_F(ConfigLoad, LoadMendsLinesPerPageAndJobLetterWithoutRewriting) {
    data::ConfigRecord c;
    c.first_month = 7;
    c.fiscal_offset = 1;
    // A blank letter and zero lines per page count as not set: they are replaced by W and 55
    // without a message, unlike the out-of-range values tested further down.
    c.job_letter = " ";
    c.lines_per_page = 0;
    const std::string stored = data::encode_config(c);
    write_file(dir / "config.ktb", stored);  // any case finds the file
    EXPECT_TRUE(data::load_config("").empty());
    EXPECT_EQ(data::program_config.lines_per_page, 55);
    EXPECT_EQ(data::program_config.job_letter, "W");
    // August 1994 lies after the July start, and the offset of 1 names that fiscal year by the
    // year after: 1995.
    EXPECT_EQ(data::current_fiscal_year, 1995);
    EXPECT_EQ(read_file(dir / "config.ktb"), stored);
    ASSERT_EQ(data::save_config(), Status::kOk);
    // The save goes into the file under the name it was found by. Lines per page sits at byte 223,
    // and the mended 55 gets to disk with this save, not with the load.
    EXPECT_EQ(base::get_i16(read_file(dir / "config.ktb"), 223), 55);
}

TEST_F(ConfigLoad, ShortFileGivesAMessageAndDefaultsForTheRest) {
    data::ConfigRecord c;
    c.first_month = 4;
    c.port = 3;
    c.fiscal_offset = 1;
    // The cut at 150 bytes leaves the first month and the port whole but loses the fiscal offset
    // and the job letter, which lie further on. So 4 and 3 survive below, while the planted offset
    // of 1 turns into the default 0.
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
    // The 90 extra bytes stand for data this program does not know. A save must overwrite the
    // first 318 bytes in place; truncating or recreating the file would lose the tail.
    const std::string stored = data::encode_config(c) + std::string(90, 'z');
    write_file(dir / "Config.KTB", stored);
    EXPECT_TRUE(data::load_config("").empty());
    EXPECT_EQ(data::program_config, c);
    data::program_config.country = 2;
    // A changed setting is needed here to show that the record was really rewritten and not just
    // left alone; country is at byte 174.
    ASSERT_EQ(data::save_config(), Status::kOk);
    const std::string saved = config_bytes();
    EXPECT_EQ(base::get_i16(saved, 174), 2);
    EXPECT_EQ(saved.substr(318), std::string(90, 'z'));
}

TEST_F(ConfigLoad, InsertedPrinterRecordsShiftTheNumbersAndSaveAtOnce) {
    // Two foreign records in front of the fixture.
    write_file(dir / "PRINTER.DAT", std::string(216, 'X') + fixture_printer_dat());
    // The records are 108 bytes, so the 216 bytes in front push each old record back by two. The
    // numbers 1, 2, 3 and 4 must become 3, 4, 5 and 6, or the settings would point at the foreign
    // records.
    data::ConfigRecord c;
    c.printer = 1;
    c.title_font.record = 2;
    c.report_font.record = 3;
    c.wide_font.record = 4;
    c.lines_per_page = 60;
    write_file(dir / "Config.KTB", data::encode_config(c));
    EXPECT_TRUE(data::load_config("").empty());
    // Read straight after the load with no save_config between them: the shifted numbers must
    // already be on disk, together with the printer's identifier at byte 213.
    const std::string saved = config_bytes();
    EXPECT_EQ(base::get_i16(saved, 2), 3);
    EXPECT_EQ(base::get_i16(saved, 179), 4);
    EXPECT_EQ(base::get_i16(saved, 6), 5);
    EXPECT_EQ(base::get_i16(saved, 40), 6);
    EXPECT_EQ(saved.substr(213, 6), "DOT024");
    const auto records = data::printer_records(read_file(dir / "PRINTER.DAT"));
    // Record numbers start at 1 and this list at 0, so printer 3 is records[2] and report font 5
    // is records[4].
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
    // The current directory has no PRINTER.DAT, so an empty list of problems shows that the one in
    // the program directory was found. The printer keeps its number, as no record has moved.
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
    // Dropping the printer clears the port as well, although the file held port 2.
    EXPECT_EQ(data::program_config.port, 0);

    write_file(dir / "PRINTER.DAT", fixture_printer_dat());
    // Now the file is there but has no ninth record. The message differs from the one before: it
    // sends the user to Preferences/Printer, where a new choice can be made.
    c.printer = 9;
    write_file(dir / "Config.KTB", data::encode_config(c));
    problems = data::load_config("");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Preferences/Printer"), std::string::npos);
    EXPECT_EQ(data::program_config.printer, 0);
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
}

TEST_F(ConfigLoad, UnreadableOrUnwritableFileIsReportedAndDefaultsAreUsed) {
    // A directory under the file's name fails to open for reading and writing whoever runs the
    // test, where file permissions would not hold back root.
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
    // Three whole records and 40 bytes of a fourth, 364 in all. The report font is record 3, the
    // last whole one, so it must still load and the damage costs no setting.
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
    problems = data::load_config("");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("not in PRINTER.DAT any more"), std::string::npos) << problems[0];
    EXPECT_EQ(data::program_config.printer, 0);
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
}

TEST_F(ConfigLoad, AcceptedSetUpRefreshesTheActiveDefinitionsWithoutMovingNumbers) {
    write_file(dir / "PRINTER.DAT", fixture_printer_dat());
    EXPECT_TRUE(data::load_config("").empty());
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
    const auto records = data::printer_records(fixture_printer_dat());
    // Set in memory, as an accepted set-up would do it. The refresh must take the numbers as they
    // are and look up the definitions, without the shifting that a load may do.
    data::program_config.printer = 1;
    data::program_config.report_font.record = 4;
    EXPECT_TRUE(data::refresh_active_definitions("").empty());
    EXPECT_EQ(data::active_printer, data::decode_printer(records[0]));
    EXPECT_EQ(data::active_font, data::decode_font(records[3]));
    data::program_config.printer = 5;  // the laser printer: nothing is sent
    data::program_config.report_font.record = 6;
    EXPECT_TRUE(data::refresh_active_definitions("").empty());
    EXPECT_EQ(data::active_printer, data::PrinterDefinition{});
    EXPECT_EQ(data::active_font, data::FontDefinition{});
    // The active definitions are empty but the choice itself stays, so the laser printer is not
    // mistaken for no printer.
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
        // The constructor makes the wide font active and the destructor ends that, so the object
        // needs a name and its own block; an unnamed one would be gone before the next line.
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
    // The font is left empty, not set back to record 2, although report_font still holds that
    // number: with the laser printer chosen no report font is active.
    EXPECT_EQ(data::active_font, data::FontDefinition{});
}

}  // namespace

namespace {

// A Config.KTB that could be made but not written (a full disk) is not left
// behind empty; one that was there keeps its name.
TEST_F(ConfigLoad, AFailedFirstWriteLeavesNoEmptyFile) {
    // Static, so that the lambda can count without a capture. It is set to zero by hand before
    // each use, because the hook picks out the second change.
    static int changes = 0;
    changes = 0;
    // The create passes; the write fails as on a full disk; the rest pass.
    const os::ChangeHook write_fails = [] { return ++changes == 2 ? Status::kShortTransfer : Status::kOk; };
    os::set_change_hook(write_fails);
    const std::vector<std::string> problems = data::load_config(dos_dir(dir.path()));
    // The hook is shared by the whole process, so it is taken out before the first ASSERT, which
    // could leave the test and let later ones fail their writes.
    os::set_change_hook(nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Config.KTB could not be created (DOS error -2).");
    EXPECT_FALSE(fs::exists(dir / "Config.KTB"));

    write_file(dir / "Config.KTB", data::encode_config(data::ConfigRecord{}));
    changes = 0;
    os::set_change_hook(write_fails);
    // The same failure on a file that already exists: save_config passes the status on, and the
    // file must keep its full size instead of being removed like a newly made one.
    EXPECT_EQ(data::save_config(), Status::kShortTransfer);
    os::set_change_hook(nullptr);
    EXPECT_EQ(fs::file_size(dir / "Config.KTB"), data::kConfigRecordSize);
}

}  // namespace

namespace {

// A value out of its range is named and replaced by its default, never used;
// the values next to it stay as they were.
TEST_F(ConfigLoad, ValuesOutOfTheirRangesAreNamedAndReset) {
    struct Case {
        const char* what;
        // Changes one setting of an otherwise default record. The matching check runs twice for a
        // bad value: after the load that mends it, and again after a save and a second load.
        void (*plant)(data::ConfigRecord&);
        const char* named;  // in the message; "" for a value that is in range
        void (*check)(const data::ConfigRecord&);
    };
    const Case cases[] = {
        {"month 13", [](data::ConfigRecord& c) { c.first_month = 13; },
         "first month of the fiscal year 13 (now 1)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.first_month, 1); }},
        {"month 0", [](data::ConfigRecord& c) { c.first_month = 0; },
         "first month of the fiscal year 0 (now 1)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.first_month, 1); }},
        {"lines per page 32767", [](data::ConfigRecord& c) { c.lines_per_page = 32767; },
         "lines per page 32767 (now 55)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.lines_per_page, 55); }},
        {"lines per page -4", [](data::ConfigRecord& c) { c.lines_per_page = -4; },
         "lines per page -4 (now 55)", [](const data::ConfigRecord& c) { EXPECT_EQ(c.lines_per_page, 55); }},
        {"job letter ESC", [](data::ConfigRecord& c) { c.job_letter = "\x1B"; },
         "default job letter of character 27 (now W)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.job_letter, "W"); }},
        {"job letter NUL", [](data::ConfigRecord& c) { c.job_letter = std::string(1, '\0'); },
         "default job letter of character 0 (now W)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.job_letter, "W"); }},
        {"port 4", [](data::ConfigRecord& c) { c.port = 4; }, "printer port 4 (now 1)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.port, 1); }},
        {"offset 2", [](data::ConfigRecord& c) { c.fiscal_offset = 2; }, "fiscal-year offset 2 (now 0)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.fiscal_offset, 0); }},
        {"back-up method 9", [](data::ConfigRecord& c) { c.backup_method = 9; }, "back-up method 9 (now 1)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.backup_method, 1); }},
        {"country 6", [](data::ConfigRecord& c) { c.country = 6; }, "country setting 6 (now 1)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.country, 1); }},
        {"error sound -1", [](data::ConfigRecord& c) { c.error_sound = -1; }, "error sound -1 (now 0)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.error_sound, 0); }},
        {"directory display 3", [](data::ConfigRecord& c) { c.directory_display = 3; },
         "directory display 3 (now 0)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.directory_display, 0); }},
        {"wide font size -17", [](data::ConfigRecord& c) { c.wide_font.size = -17; },
         "210-column font size -17 (now 0)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.wide_font.size, 0); }},
        {"title font record -2", [](data::ConfigRecord& c) { c.title_font.record = -2; },
         "title font record -2 (now 0)",
         [](const data::ConfigRecord& c) { EXPECT_EQ(c.title_font.record, 0); }},
        {"in range: the designed unset values and the ends of the ranges",
         [](data::ConfigRecord& c) {
             c.first_month = 12;
             c.fiscal_offset = -1;
             c.lines_per_page = 0;
             c.job_letter = " ";
             // For a font record -1 is allowed and stays as it is, while the -2 in the row before
             // is reported and set to 0.
             c.report_font.record = -1;
             c.directory_display = -1;
         },
         "",
         [](const data::ConfigRecord& c) {
             EXPECT_EQ(c.first_month, 12);
             EXPECT_EQ(c.fiscal_offset, -1);
             EXPECT_EQ(c.lines_per_page, 55);
             EXPECT_EQ(c.job_letter, "W");
             EXPECT_EQ(c.report_font.record, -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row loaded, so that a default seen below comes from this row's
        // load.
        data::reset_config();
        data::ConfigRecord planted;
        planted.port = 2;  // a neighbour that stays
        c.plant(planted);
        const std::string stored = data::encode_config(planted);
        write_file(dir / "Config.KTB", stored);
        const std::vector<std::string> problems = data::load_config("");
        c.check(data::program_config);
        // A value in range gives no message and leaves the file alone, even where the load fills
        // in 55 or W for an unset one. There is nothing to save, so the rest is skipped.
        if (std::string(c.named).empty()) {
            EXPECT_TRUE(problems.empty()) << problems[0];
            EXPECT_EQ(config_bytes(), stored);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("Config.KTB held settings out of their ranges"), std::string::npos)
            << problems[0];
        EXPECT_NE(problems[0].find(c.named), std::string::npos) << problems[0];
        // The row that plants port 4 overwrites the neighbour, so it is left out of this check.
        if (planted.port == 2) {
            EXPECT_EQ(data::program_config.port, 2);
        }
        // The file is written at the next save, with the defaults.
        EXPECT_EQ(config_bytes(), stored);
        ASSERT_EQ(data::save_config(), Status::kOk);
        // No message the second time shows that the save wrote the defaults over the bad value;
        // otherwise the user would be told again at each start.
        EXPECT_TRUE(data::load_config("").empty());
        c.check(data::program_config);
    }
    // Several at once: one message names each.
    data::ConfigRecord planted;
    planted.first_month = 13;
    planted.lines_per_page = 32767;
    planted.job_letter = "\x1B";
    write_file(dir / "Config.KTB", data::encode_config(planted));
    const std::vector<std::string> problems = data::load_config("");
    ASSERT_EQ(problems.size(), 1u);
    // The whole text is compared, which also fixes the order of the settings, the semicolons
    // between them and the full stop. The job letter is named by its code, 27, as it cannot be
    // shown.
    EXPECT_EQ(
        problems[0],
        "Config.KTB held settings out of their ranges, set to their defaults: first month of the fiscal "
        "year 13 (now 1); lines per page 32767 (now 55); default job letter of character 27 (now W).");
}

}  // namespace
