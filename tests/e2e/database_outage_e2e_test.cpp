// A real ledgerwick in tmux with its job book on a PostgreSQL server that
// is stopped in the middle of a save and started again: the user is told,
// the line stays on the screen, the save made again once the server is back
// is on file with every line acknowledged before it, the program leaves
// cleanly even with the server gone, and the job book passes lwtool check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "pgsql/connection.h"
#include "support/pg_server.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "job_typing.h"
#include "session_tools.h"
#include "tmux_session.h"

namespace {

using e2e::TmuxSession;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";
const std::string kTool = std::string(LW_BINARY_DIR) + "/app/lwtool";

// Types a one-line job up to its last field, the bid date, left unsaved.
void type_job_up_to_its_date(TmuxSession& t, const std::string& description) {
    e2e::type_new_job_up_to_its_date(t, {.description = description, .bid_date = "0105" + e2e::this_year()});
}

TEST(DatabaseOutageE2e, TheServerStoppedMidSaveAndStartedAgain) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    auto server = std::make_unique<test_support::PgServer>();
    if (!server->running()) GTEST_SKIP() << server->not_running_reason();
    const std::string book = server->new_database();
    test_support::TempDir data;
    std::ofstream(data / "ledgerwick.ini") << "store = postgresql\ndatabase = " << book << "\n";

    TmuxSession t("sh -c 'TERM=xterm-256color " + kProgram + "; echo \"status $?\"; exec sleep 600'",
                  data.str());
    ASSERT_TRUE(t.wait_for("lines on file")) << t.text();
    t.send_keys("M-j");
    ASSERT_TRUE(t.wait_for("General Information")) << t.text();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Job General Information")) << t.text();

    // One job saved and acknowledged.
    type_job_up_to_its_date(t, "Smith garage");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Smith garage")) << t.text();
    t.send_keys("Escape");  // no continuation line
    ASSERT_TRUE(t.wait_for("1 Jobs on file")) << t.text();

    // The second is typed, then the server stops before it is saved.
    type_job_up_to_its_date(t, "Jones porch");
    ASSERT_EQ(server->stop(), "");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("The database cannot be reached")) << t.text();
    EXPECT_NE(t.text().find("Jones porch"), std::string::npos) << "the line stays behind the box\n"
                                                               << t.text();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for_gone("The database cannot be reached")) << t.text();
    EXPECT_NE(t.text().find("Jones porch"), std::string::npos) << t.text();

    // The server is back: the same line saved again.
    ASSERT_EQ(server->start(), "");
    t.send_keys("F1");
    ASSERT_TRUE(t.wait_for("2 Jobs on file")) << t.text();
    EXPECT_EQ(t.text().find("The database cannot be reached"), std::string::npos) << t.text();
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for_gone("Job General Information")) << t.text();

    // With the server gone once more, File / Exit still leaves cleanly.
    ASSERT_EQ(server->stop(), "");
    t.send_keys("M-f");
    ASSERT_TRUE(t.wait_for("Back-up data")) << t.text();
    t.send_keys("End");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("status 0")) << t.text();

    ASSERT_EQ(server->start(), "");
    pgsql::Connection c;
    ASSERT_TRUE(c.open(book, "test")) << c.message();
    const pgsql::Result lines = c.exec("SELECT description FROM job_lines ORDER BY code");
    ASSERT_EQ(lines.rows(), 2);
    EXPECT_EQ(lines.text(0, 0), "Smith garage");
    EXPECT_EQ(lines.text(1, 0), "Jones porch");
    const std::string check = kTool + " check --database " + test_support::shell_quote(book) + " > " +
                              (data / "check.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << test_support::read_file(data / "check.txt");
}

}  // namespace
