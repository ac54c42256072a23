/*
 * Dumps file contents held in memory and searches the text for expected lines. dump_bytes picks
 * the layout by file name, without regard to directory or letter case here: /some/dir/config.ktb
 * is reported as Config.KTB.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/config_record.h"
#include "core/job_files_dump.h"
#include "support/temp_dir.h"

namespace {

// A refused dump fails the calling test, but the text is still returned and the test goes on.
std::string dump(const std::string& name, const std::string& bytes) {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(core::dump_bytes(name, bytes, out, error)) << error;
    return out.str();
}

TEST(JobFilesDump, ConfigurationFieldsByOffset) {
    core::ConfigRecord c;
    c.first_month = 7;
    c.job_letter = "K";
    // Backslashes and NULs are dumped as hex escapes, so this path is expected below with \x5C for
    // each backslash and \x00 for the padding.
    c.title_font.soft_file = "C:\\F\\T.SFP" + std::string(20, '\0');
    const std::string text = dump("/some/dir/config.ktb", core::encode_config(c));
    EXPECT_NE(text.find("Config.KTB: 318 bytes"), std::string::npos) << text;
    // The number in front is the field's byte offset in the record: 0 for the first month, 178 for
    // the job letter.
    EXPECT_NE(text.find("  0  first month of the fiscal year 7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  178  default job letter \"K\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("soft-font file \"C:\\x5CF\\x5CT.SFP\\x00"), std::string::npos) << text;
}

TEST(JobFilesDump, PrinterDefinitions) {
    // The three added bytes do not make a record of 108, so they must be counted apart from the
    // six whole ones.
    const std::string bytes =
        test_support::read_file(std::string(LW_SOURCE_DIR) + "/tests/core/data/PRINTER.DAT") + "abc";
    const std::string text = dump("PRINTER.DAT", bytes);
    EXPECT_NE(text.find("PRINTER.DAT: 6 records of 108 bytes, and 3 bytes of a part record at the end"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  1  dot-matrix printer \"Dot Matrix 24-pin"), std::string::npos) << text;
    EXPECT_NE(text.find("id \"DOT024\" init \"\\x1B@"), std::string::npos) << text;
    EXPECT_NE(text.find("  3  font of \"DOT024\" \"Elite 12 cpi"), std::string::npos) << text;
    EXPECT_NE(text.find("  5  laser printer \"Laser Office"), std::string::npos) << text;
}

TEST(JobFilesDump, UnknownFileIsRefused) {
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(core::dump_bytes("notes.txt", "hello", out, error));
    // The refusal has to name the file it was given.
    EXPECT_NE(error.find("notes.txt"), std::string::npos);
}

}  // namespace
