// Two real programs in tmux on one job book on a PostgreSQL server, each
// with a data directory of its own, as on two machines of an office: the
// year-end close-out in one is refused while the other is in, naming it by
// user, host and terminal, and runs once the other has left, leaving a job
// book that passes the check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "session_tools.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

using e2e::TmuxSession;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";
const std::string kTool = std::string(LW_BINARY_DIR) + "/app/lwtool";

// The pane's text as a wrapped box shows it: frames and line ends as
// blanks, runs of blanks as one.
std::string flowing(std::string text) {
    for (const std::string mark : {"│", "\n"}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.replace(at, mark.size(), " ");
    }
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return out;
}

class SharedJobBook : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
        if (!test_support::pg_server().running())
            GTEST_SKIP() << test_support::pg_server().not_running_reason();
        book = test_support::pg_server().new_database();
        ASSERT_FALSE(book.empty());
        // A sample job book of 200 lines, put on the server.
        const std::string sample = e2e::shell_quote((samples.path() / "jobs").string());
        ASSERT_EQ(std::system((kTool + " sample " + sample + " 200 >/dev/null").c_str()), 0);
        ASSERT_EQ(
            std::system(
                (kTool + " migrate " + sample + " --to " + e2e::shell_quote(book) + " >/dev/null").c_str()),
            0);
        for (const test_support::TempDir* dir : {&office, &shop}) {
            test_support::write_file(dir->path() / "ledgerwick.ini",
                                     "store = postgresql\ndatabase = " + book + "\n");
        }
    }
    static std::string command() {
        return "sh -c 'TERM=xterm-256color " + kProgram + "; echo \"status $?\"; exec sleep 600'";
    }
    static bool shows(TmuxSession& t, const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (flowing(t.text()).find(text) != std::string::npos) return true;
            usleep(50'000);
        }
        return false;
    }
    // File / Year-end Close-out, started with F1 on the year proposed,
    // without the list (no printer is set up).
    static void close_out(TmuxSession& t) {
        t.send_keys("F");
        ASSERT_TRUE(t.wait_for("Year-end Close-out")) << t.text();
        t.send_keys("y");
        ASSERT_TRUE(t.wait_for("JOBS.BAK will be created")) << t.text();
        t.send_keys("Tab");
        t.send_keys("Tab");
        t.send_keys("N");
        t.send_keys("F1");
    }
    std::string book;
    test_support::TempDir samples;
    test_support::TempDir office;
    test_support::TempDir shop;
};

TEST_F(SharedJobBook, CloseOutWaitsUntilTheOtherSessionHasLeft) {
    TmuxSession first(command(), office.str());
    ASSERT_TRUE(first.wait_for("lines on file")) << first.text();
    TmuxSession second(command(), shop.str());
    ASSERT_TRUE(second.wait_for("lines on file")) << second.text();

    close_out(first);
    const std::string other = e2e::this_user() + " on " + e2e::this_host() + " (" + second.format("#{pane_tty}") + ")";
    EXPECT_TRUE(shows(first, "The close-out needs the job book to itself; also in: " + other + "."))
        << first.text();
    first.send_keys("Enter");
    ASSERT_TRUE(first.wait_for_gone("needs the job book")) << first.text();

    second.send_keys("F");
    ASSERT_TRUE(second.wait_for("Back-up data")) << second.text();
    second.send_keys("x");
    ASSERT_TRUE(second.wait_for("status 0")) << second.text();

    close_out(first);
    EXPECT_TRUE(shows(first, " records consisting of ")) << first.text();
    first.send_keys("Enter");
    ASSERT_TRUE(first.wait_for_gone("records consisting of")) << first.text();
    EXPECT_TRUE(std::filesystem::is_regular_file(office.path() / "JOBS.BAK"));
    EXPECT_EQ(std::system((kTool + " check --database " + e2e::shell_quote(book) + " >/dev/null").c_str()),
              0);
    // A new session comes in again once the close-out is done.
    TmuxSession third(command(), shop.str());
    EXPECT_TRUE(third.wait_for("lines on file")) << third.text();
    first.send_keys("F");
    ASSERT_TRUE(first.wait_for("Back-up data")) << first.text();
    first.send_keys("x");
    EXPECT_TRUE(first.wait_for("status 0")) << first.text();
}

}  // namespace
