/*
 * Runs the built lwtool as a separate process and checks what a user gets: the printed text, the
 * exit status and the files left behind. The data tests let lwtool write a sample into a temporary
 * directory, then alter bytes on disk and run check or rebuild on the result. In these cases
 * status 0 means success, 1 that check found problems, and 2 that the command could not be carried
 * out.
 */
#include <gtest/gtest.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using test_support::CommandRun;

// Runs the built lwtool; the arguments are temp paths and numbers only.
CommandRun lwtool(const std::string& args) {
    return test_support::run_command(std::string(LW_BINARY_DIR) + "/app/lwtool " + args);
}

TEST(JobFilesLwtool, SampleCheckDumpAndTheirExitCodes) {
    test_support::TempDir dir;
    const std::string data = dir.str() + "/data";
    CommandRun r = lwtool("sample " + data + " 500 9");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "500 lines written to " + data + "\n");
    r = lwtool("check " + data);
    EXPECT_EQ(r.status, 0) << r.output;
    r = lwtool("dump " + data + "/JobNos.KTB");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("index file: key length 7"), std::string::npos);

    std::string ytd = test_support::read_file(data + "/YTD.KTB");
    // With this one byte changed the history claims 99 jobs that the lines do not bear out, so the
    // check has a single problem to report.
    ytd[32 + 4] = 99;  // the first month's "Y" count
    test_support::write_file(data + "/YTD.KTB", ytd);
    r = lwtool("check " + data);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("status Y holds 99 job(s)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 problem(s) found"), std::string::npos) << r.output;

    // A directory or file that does not exist, a count that is not a number and an unknown command
    // give 2, which keeps them apart from the 1 for problems in the data.
    EXPECT_EQ(lwtool("check " + dir.str() + "/nowhere").status, 2);
    EXPECT_EQ(lwtool("sample " + data + " many").status, 2);
    EXPECT_EQ(lwtool("frobnicate").status, 2);
    EXPECT_EQ(lwtool("dump " + dir.str() + "/nothing.txt").status, 2);
}

}  // namespace

namespace {

TEST(JobFilesLwtool, HelpVersionAndBadArguments) {
    // The status has to match exactly, while shows is a fragment looked for in the output of both
    // streams.
    struct Case {
        const char* args;
        int status;
        const char* shows;
    };
    for (const Case& c : {
             Case{"--help", 0, "sample DIR N [SEED] add N job lines"},
             Case{"-h", 0, "Exit status: 0 on success"},
             Case{"--version", 0, "lwtool (Ledgerwick) 1.2f\n"},
             Case{"--verbose", 2, "usage: lwtool check DIR\n"},
             Case{"--help extra", 2, "usage: lwtool check DIR\n"},
             Case{"", 2, "       lwtool --help | --version\n"},
         }) {
        const CommandRun r = lwtool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.output.find(c.shows), std::string::npos) << c.args << "\n" << r.output;
    }
}

}  // namespace

namespace {

// lwtool rebuild packs a directory, recovers one whose last run did not end
// cleanly, and lwtool check passes after it; check names unflushed changes.
TEST(JobFilesLwtool, RebuildAndCheckOfUnflushedChanges) {
    test_support::TempDir dir;
    const std::string data = dir.str() + "/data";
    ASSERT_EQ(lwtool("sample " + data + " 300 4").status, 0);
    CommandRun r = lwtool("rebuild " + data);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(": rebuilt: 300 live lines, "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" 0 removed free records, "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the old Jobs.KTB is kept in Jobs.bak"), std::string::npos) << r.output;
    // Kept to prove further down that the recovery does not overwrite this first backup.
    const std::string packed_from = test_support::read_file(data + "/Jobs.bak");
    EXPECT_EQ(r.output.find("Packing"), std::string::npos) << "no progress line off a terminal";
    EXPECT_EQ(lwtool("check " + data).status, 0);

    // A line written through past the header, as a stop before the flush leaves it.
    std::string jobs = test_support::read_file(data + "/Jobs.KTB");
    // Appends a copy of the 109-byte record at offset 32, with its first seven characters replaced
    // by a new job code. The bytes before it stay unchanged, so the header does not count the
    // added record.
    test_support::write_file(data + "/Jobs.KTB", jobs + jobs.substr(32, 109).replace(0, 7, "Z990010"));
    r = lwtool("check " + data);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("unflushed changes: run lwtool rebuild"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Jobs.KTB: the file is longer than its header says"), std::string::npos)
        << r.output;
    r = lwtool("rebuild " + data);
    ASSERT_EQ(r.status, 0) << r.output;
    // The 300 sample lines and the appended one make 301, so the recovery has to keep the line the
    // header did not know of.
    EXPECT_NE(r.output.find(": recovered: 301 live lines, "), std::string::npos) << r.output;
    EXPECT_EQ(lwtool("check " + data).status, 0);
    // The recovery keeps the earlier Jobs.bak and the file it started from beside it.
    EXPECT_NE(r.output.find("the old Jobs.KTB is kept in Jobs.rcv"), std::string::npos) << r.output;
    EXPECT_EQ(test_support::read_file(data + "/Jobs.bak"), packed_from);
    // jobs was read before the append, so the file the recovery started from is one record of 109
    // bytes longer.
    EXPECT_EQ(test_support::read_file(data + "/Jobs.rcv").size(), jobs.size() + 109);

    EXPECT_EQ(lwtool("rebuild " + dir.str() + "/nowhere").status, 2);
}

}  // namespace
