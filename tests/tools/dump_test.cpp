#include <gtest/gtest.h>

#include <sstream>

#include "data/config_record.h"
#include "data/job_files.h"
#include "keyfile/file_manager.h"
#include "support/temp_dir.h"
#include "tools/dump.h"
#include "tools/sample.h"

using base::Status;

namespace {

std::string dump(const std::string& name, const std::string& bytes) {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(tools::dump_bytes(name, bytes, out, error)) << error;
    return out.str();
}

TEST(JobFilesDump, ConfigurationFieldsByOffset) {
    data::ConfigRecord c;
    c.first_month = 7;
    c.job_letter = "K";
    c.title_font.soft_file = "C:\\F\\T.SFP" + std::string(20, '\0');
    const std::string text = dump("/some/dir/config.ktb", data::encode_config(c));
    EXPECT_NE(text.find("Config.KTB: 318 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("  0  first month of the fiscal year 7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  178  default job letter \"K\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("soft-font file \"C:\\x5CF\\x5CT.SFP\\x00"), std::string::npos) << text;
}

TEST(JobFilesDump, PrinterDefinitions) {
    const std::string bytes =
        test_support::read_file(std::string(LW_SOURCE_DIR) + "/tests/data/data/PRINTER.DAT") + "abc";
    const std::string text = dump("PRINTER.DAT", bytes);
    EXPECT_NE(text.find("PRINTER.DAT: 6 records of 108 bytes, and 3 bytes of a part record at the end"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  1  dot-matrix printer \"Dot Matrix 24-pin"), std::string::npos) << text;
    EXPECT_NE(text.find("id \"DOT024\" init \"\\x1B@"), std::string::npos) << text;
    EXPECT_NE(text.find("  3  font of \"DOT024\" \"Elite 12 cpi"), std::string::npos) << text;
    EXPECT_NE(text.find("  5  laser printer \"Laser Office"), std::string::npos) << text;
    // The PRINTER.DAT that ships: fonts with their HMI and effective pitch.
    const std::string shipped =
        dump("PRINTER.DAT", test_support::read_file(std::string(LW_BINARY_DIR) + "/app/PRINTER.DAT"));
    EXPECT_NE(
        shipped.find("\"Line Printer 16.67 cpi             \" pitch 0 hmi 7.2 (effective pitch 17) select "
                     "\"\\x1B(s0p16.67h0T   \""),
        std::string::npos)
        << shipped;
    EXPECT_NE(shipped.find("dot-matrix printer \"Plain text (any CUPS printer)\" id \"PLAIN \""),
              std::string::npos);
}

TEST(JobFilesDump, DataAndIndexFilesWithFreedRecordsAndKeysInOrder) {
    test_support::TempDir dir;
    test_support::ChangeDir cd(dir.path());
    std::string error;
    ASSERT_TRUE(tools::write_sample({400, 1996, 3}, error)) << error;
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::open_job_files().status, Status::kOk);
    ASSERT_EQ(data::delete_job("W910010"), Status::kOk);
    ASSERT_EQ(data::delete_job("W910020"), Status::kOk);
    // The files are checked on disk afterwards; the check itself tells a failed close.
    base::ignore_status(data::close_job_files());
    base::ignore_status(keyfile::end_index_manager());

    const std::string jobs = dump("Jobs.KTB", test_support::read_file(dir / "Jobs.KTB"));
    EXPECT_NE(jobs.find("data file: record length 109, live records "), std::string::npos)
        << jobs.substr(0, 200);
    EXPECT_NE(jobs.find("  1  free, next free 0\n"), std::string::npos) << jobs.substr(0, 400);
    EXPECT_NE(jobs.find("free, next free 1\n"), std::string::npos);
    EXPECT_NE(jobs.find("\"W910030\" \""), std::string::npos);

    const std::string months = dump("YTD.KTB", test_support::read_file(dir / "YTD.KTB"));
    EXPECT_NE(months.find("\n  1  month \""), std::string::npos) << months.substr(0, 300);
    EXPECT_NE(months.find("\" Y "), std::string::npos) << months.substr(0, 300);

    // A tree of several levels: the keys come out in order all the same.
    const std::string keys = dump("JobNdx.KTB", test_support::read_file(dir / "JobNdx.KTB"));
    EXPECT_NE(keys.find("index file: key length 7, capacity 42, root "), std::string::npos);
    EXPECT_NE(keys.find("\n  \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\" -> record 0   (node 1)\n"),
              std::string::npos);
    std::string previous;
    std::size_t count = 0;
    // The real keys, after the sentinel.
    const std::size_t first = keys.find("\n  \"W");
    for (std::size_t at = first; at != std::string::npos; at = keys.find("\n  \"", at + 1)) {
        const std::string key = keys.substr(at + 4, keys.find('"', at + 4) - at - 4);
        EXPECT_LT(previous, key);
        previous = key;
        ++count;
    }
    EXPECT_GT(count, 100u);
    EXPECT_EQ(keys.find("not followed"), std::string::npos);
}

TEST(JobFilesDump, UnknownFileIsRefused) {
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(tools::dump_bytes("notes.txt", "hello", out, error));
    EXPECT_NE(error.find("notes.txt"), std::string::npos);
}

}  // namespace
