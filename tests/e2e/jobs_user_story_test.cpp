// A contractor keeps jobs in a real terminal (tmux, 80 x 25): adds two jobs
// with continuation lines, changes one, finds one, deletes one, enters money
// figures, and leaves a data directory that passes the consistency check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "job_typing.h"
#include "session_tools.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

using e2e::TmuxSession;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";
const std::string kTool = std::string(LW_BINARY_DIR) + "/app/lwtool";

class JobsUserStory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    }
    test_support::TempDir data;
};

TEST_F(JobsUserStory, AddChangeFindDeleteAndCosts) {
    TmuxSession t("sh -c 'TERM=xterm-256color " + kProgram + "; echo \"status $?\"; exec sleep 600'",
                  data.str());
    ASSERT_TRUE(t.wait_for("lines on file")) << t.text();
    const std::string year = e2e::this_year();
    const std::string job = "W" + year.substr(2);

    t.send_keys("M-j");
    ASSERT_TRUE(t.wait_for("General Information")) << t.text();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Job General Information")) << t.text();

    // The first job: line 0 and one continuation line.
    e2e::type_new_job_up_to_its_date(
        t, {.description = "Smith garage", .estimated_cost = "1200", .bid_date = "0105" + year});
    t.send_keys("Enter");
    t.type("roof and siding");
    t.send_keys("Enter Enter");
    ASSERT_TRUE(t.wait_for("roof and siding")) << t.text();
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for("1 Jobs on file")) << t.text();

    // The second job, also with a continuation line.
    e2e::type_new_job_up_to_its_date(
        t, {.description = "Jones porch", .status = "Y", .bid = "800", .bid_date = "0210" + year});
    t.send_keys("Enter");
    t.type("new railings");
    t.send_keys("Enter Enter");
    ASSERT_TRUE(t.wait_for("new railings")) << t.text();
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for("2 Jobs on file")) << t.text();
    EXPECT_NE(t.text().find("4 lines on file"), std::string::npos) << t.text();

    // Find the first job and change its description.
    t.send_keys("F10");
    ASSERT_TRUE(t.wait_for("Job Code")) << t.text();
    t.type(job + "001");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Delete")) << t.text();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Accept")) << t.text();
    t.type("Smith garage and shed");
    t.send_keys("F1");
    ASSERT_TRUE(t.wait_for("Smith garage and shed")) << t.text();

    // Find the second job and delete it.
    t.send_keys("F10");
    ASSERT_TRUE(t.wait_for("Job Code")) << t.text();
    t.type(job + "002");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Delete")) << t.text();
    t.send_keys("DC");
    ASSERT_TRUE(t.wait_for("Permanently")) << t.text();
    t.type("y");
    ASSERT_TRUE(t.wait_for("1 Jobs on file")) << t.text();
    EXPECT_EQ(t.text().find("Jones porch"), std::string::npos) << t.text();

    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for_gone("Job General Information")) << t.text();

    // Costs & Estimates: the amount billed and the costs to date of the first job.
    t.send_keys("M-j");
    ASSERT_TRUE(t.wait_for("Costs & Estimates")) << t.text();
    t.send_keys("Down");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Job Costs & Estimates")) << t.text();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Est. Cost")) << t.text();
    t.send_keys("Enter Enter");
    t.type("700");
    t.send_keys("Enter");
    t.type("650");
    t.send_keys("F1");
    ASSERT_TRUE(t.wait_for("650.00")) << t.text();
    EXPECT_NE(t.text().find("700.00"), std::string::npos) << t.text();
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for_gone("Job Costs & Estimates")) << t.text();

    // File / Exit.
    t.send_keys("M-f");
    ASSERT_TRUE(t.wait_for("Back-up data")) << t.text();
    t.send_keys("End");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("status 0")) << t.text();

    EXPECT_TRUE(std::filesystem::exists(data / "Jobs.KTB"));
    const std::string check =
        kTool + " check " + data.str() + " > " + (data / "check.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << test_support::read_file(data / "check.txt");
}

}  // namespace
