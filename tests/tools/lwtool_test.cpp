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
    ytd[32 + 4] = 99;  // the first month's "Y" count
    test_support::write_file(data + "/YTD.KTB", ytd);
    r = lwtool("check " + data);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("status Y holds 99 job(s)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 problem(s) found"), std::string::npos) << r.output;

    EXPECT_EQ(lwtool("check " + dir.str() + "/nowhere").status, 2);
    EXPECT_EQ(lwtool("sample " + data + " many").status, 2);
    EXPECT_EQ(lwtool("frobnicate").status, 2);
    EXPECT_EQ(lwtool("dump " + dir.str() + "/nothing.txt").status, 2);
}

}  // namespace

namespace {

TEST(JobFilesLwtool, HelpVersionAndBadArguments) {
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
