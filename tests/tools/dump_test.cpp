/*
 * Checks the readable listing that the dump tool makes of configuration, printer, data and index
 * files. Most tests pass a file name and its bytes straight to the dump function and look for
 * fragments of the text, since the name decides which layout is used. The last test runs the built
 * program instead, because limits on memory and refusals of special files show only when it opens
 * the files itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "data/config_record.h"
#include "data/job_files.h"
#include "keyfile/file_manager.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "tools/dump.h"
#include "tools/sample.h"

using base::Status;

namespace {

// Returns the text even when the dump fails, so the caller's own expectations still run. The error
// is reported here.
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
    // The zero bytes are appended as a separate string because a literal would end at the first of
    // them. In the listing each backslash comes out as \x5C and each zero byte as \x00.
    c.title_font.soft_file = "C:\\F\\T.SFP" + std::string(20, '\0');
    // A path in front and small letters do not matter: the listing is headed Config.KTB.
    const std::string text = dump("/some/dir/config.ktb", data::encode_config(c));
    EXPECT_NE(text.find("Config.KTB: 318 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("  0  first month of the fiscal year 7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  178  default job letter \"K\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("soft-font file \"C:\\x5CF\\x5CT.SFP\\x00"), std::string::npos) << text;
}

TEST(JobFilesDump, PrinterDefinitions) {
    // The three extra bytes make a part record. Six records of 108 bytes are 648, so the input is
    // 651 bytes long and the rest is told separately.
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
    // The stored pitch is 0, so the pitch comes from the hmi, in units of 1/120 inch: 120 / 7.2 is
    // 16.67, shown as 17.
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
    // The order of the deletions matters. Record 1 is freed first and ends the chain with next
    // free 0, and the record freed after it points back to 1.
    ASSERT_EQ(data::delete_job("W910010"), Status::kOk);
    ASSERT_EQ(data::delete_job("W910020"), Status::kOk);
    // The files are checked on disk afterwards; the check itself tells a failed close.
    base::ignore_status(data::close_job_files());
    base::ignore_status(keyfile::end_index_manager());

    const std::string jobs = dump("Jobs.KTB", test_support::read_file(dir / "Jobs.KTB"));
    EXPECT_NE(jobs.find("data file: record length 109, live records "), std::string::npos)
        << jobs.substr(0, 200);
    EXPECT_NE(jobs.find("  1  free, next free 0\n"), std::string::npos) << jobs.substr(0, 400);
    // The line end in the pattern keeps a link to 10 or 100 from matching.
    EXPECT_NE(jobs.find("free, next free 1\n"), std::string::npos);
    EXPECT_NE(jobs.find("\"W910030\" \""), std::string::npos);

    const std::string months = dump("YTD.KTB", test_support::read_file(dir / "YTD.KTB"));
    EXPECT_NE(months.find("\n  1  month \""), std::string::npos) << months.substr(0, 300);
    EXPECT_NE(months.find("\" Y "), std::string::npos) << months.substr(0, 300);

    // A tree of several levels: the keys come out in order all the same.
    const std::string keys = dump("JobNdx.KTB", test_support::read_file(dir / "JobNdx.KTB"));
    // A node holds at most 42 keys, so the keys of some 400 lines need several nodes.
    EXPECT_NE(keys.find("index file: key length 7, capacity 42, root "), std::string::npos);
    EXPECT_NE(keys.find("\n  \"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\" -> record 0   (node 1)\n"),
              std::string::npos);
    std::string previous;
    std::size_t count = 0;
    // The real keys, after the sentinel.
    const std::size_t first = keys.find("\n  \"W");
    // Starting at the first key with a W steps over the sentinel, whose listing begins with a
    // backslash.
    for (std::size_t at = first; at != std::string::npos; at = keys.find("\n  \"", at + 1)) {
        // The pattern is four characters long, a line end, two blanks and a quote, so the key
        // starts at at + 4 and runs up to the next quote.
        const std::string key = keys.substr(at + 4, keys.find('"', at + 4) - at - 4);
        EXPECT_LT(previous, key);
        previous = key;
        ++count;
    }
    // Without this, a listing with no keys would pass, as the loop would not run at all.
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

namespace {

// lwtool dump reads no more than a file's header implies and only regular
// files, so a huge or endless input is dumped, or refused, in bounded
// memory and at once.
TEST(JobFilesDump, HugeFilesInBoundedMemoryAndSpecialFilesRefused) {
    test_support::TempDir dir;
    // 4 GiB is 4294967296 bytes, one more than the largest 32-bit number, so a size cut to 32 bits
    // would show as 0.
    constexpr std::uint64_t kHuge = std::uint64_t{4} << 30;  // sparse: no disk taken
    const auto huge = [&](const std::string& name, const std::string& start) {
        const std::string path = (dir / name).string();
        test_support::write_file(path, start);
        std::filesystem::resize_file(path, kHuge);
        return path;
    };
    // A data file whose header counts 3 records of 109 bytes.
    std::string data_header(32, '\0');
    // The header takes 32 bytes and the three records 3 * 109 = 327, together 359. From 4294967296
    // bytes that leaves the 4294966937 expected below.
    data_header[0] = 'S';
    data_header[1] = 109;
    data_header[9] = 4;
    std::string index_header(512, '\0');
    index_header[0] = '*';
    index_header[3] = 1;  // the sentinel only
    index_header[10] = 7;
    index_header[11] = 42;
    index_header += std::string(1, '\1') + std::string(511, '\0');  // node 1: the sentinel
    // Opening a pipe for reading waits until someone opens it for writing, so a program that did
    // not look at the file type first would hang here.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string file;
        int status;
        std::string shows;
    };
    const Case cases[] = {
        {huge("Jobs.KTB", data_header), 0,
         "  and 4294966937 bytes past the records the header counts, not shown"},
        {huge("JobNdx.KTB", index_header), 0, "-> record 0   (node 1)\n"},
        {huge("Config.KTB", "\x01"), 0, "Config.KTB: 4294967296 bytes (a record is 318)"},
        {huge("PRINTER.DAT", ""), 0, "bytes past the 32767 records the program reads, not shown"},
        {(dir / "pipe").string(), 2, "not a regular file"},
        {"/dev/zero", 2, "not a regular file"},
        {"/dev/urandom", 2, "not a regular file"},
    };
    // A limit on the memory lwtool may take; the sanitizers need theirs.
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit;
#else
    // 262144 KB is 256 MB, a sixteenth of the files' size, so reading one whole would fail.
    const std::string limit = "ulimit -v 262144; ";
#endif
    for (const Case& c : cases) {
        // sed keeps the first and last lines, which is where the texts looked for appear.
        const test_support::CommandRun r = test_support::run_command(
            limit + std::string(LW_BINARY_DIR) + "/app/lwtool dump " + c.file + " | sed -n '1p;$p'");
        EXPECT_EQ(r.status, 0) << c.file;  // sed's, which reads to the end
        // A pipeline gives the status of its last command, so lwtool runs a second time without
        // sed to show its own.
        const test_support::CommandRun status = test_support::run_command(
            limit + std::string(LW_BINARY_DIR) + "/app/lwtool dump " + c.file + " >/dev/null 2>&1");
        EXPECT_EQ(status.status, c.status) << c.file;
        EXPECT_NE(r.output.find(c.shows), std::string::npos) << c.file << "\n" << r.output;
    }
}

}  // namespace
