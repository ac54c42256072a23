#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "support/temp_dir.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the built lwtool; the arguments are temp paths and numbers only.
ToolRun lwtool(const std::string& args) {
    const std::string command = std::string(LW_BINARY_DIR) + "/app/lwtool " + args + " 2>&1";
    ToolRun run;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        return run;
    }
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) {
        run.output.append(buf, n);
    }
    const int w = pclose(p);
    run.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    return run;
}

TEST(JobFilesLwtool, SampleCheckDumpAndTheirExitCodes) {
    test_support::TempDir dir;
    const std::string data = dir.str() + "/data";
    ToolRun r = lwtool("sample " + data + " 500 9");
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
