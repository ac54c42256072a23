// Two people on one job book on a PostgreSQL server, each in a real
// terminal (tmux, 80 x 25): what one saves appears in the other's open job
// list and status line within about a second, with no key pressed there.
// Skips where tmux or the server packages are missing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "job_typing.h"
#include "session_tools.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

using e2e::TmuxSession;
namespace fs = std::filesystem;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";

class PgRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
        if (!test_support::pg_server().running()) GTEST_SKIP() << test_support::pg_server().not_running_reason();
        book = test_support::pg_server().new_database();
    }
    // A session of its own, with a data directory and settings of its own
    // that put the job book on the database.
    std::unique_ptr<TmuxSession> start(const std::string& name) {
        const fs::path dir = work.path() / name;
        fs::create_directories(dir / "config");
        test_support::write_file(dir / "ledgerwick.ini", "store = postgresql\ndatabase = " + book + "\n");
        auto t = std::make_unique<TmuxSession>("sh -c 'XDG_CONFIG_HOME=" + (dir / "config").string() +
                                                   " TERM=xterm-256color " + kProgram + "; exec sleep 600'",
                                               dir.string());
        EXPECT_TRUE(t->wait_for("lines on file")) << name << "\n" << t->text();
        return t;
    }
    // Adds a one-line job from the job list: the proposed number, then
    // description, status, bid, estimated cost and bid date.
    static void add_job(TmuxSession& t, const std::string& description) {
        e2e::type_new_job_up_to_its_date(
            t, {.description = description, .estimated_cost = "1200", .bid_date = "0105" + e2e::this_year()});
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_for(description)) << t.text();
        t.send_keys("Escape");
    }
    // How long it takes, from now, until the pane shows what (at most about
    // 10 s; longer when it never does).
    static double seconds_until(TmuxSession& t, const std::string& what) {
        const auto start = std::chrono::steady_clock::now();
        if (!t.wait_for(what)) return 1e9;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    static void open_job_list(TmuxSession& t) {
        t.send_keys("M-j");
        ASSERT_TRUE(t.wait_for("General Information")) << t.text();
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_for("Job General Information")) << t.text();
    }

    test_support::TempDir work;
    std::string book;
};

TEST_F(PgRefresh, ASaveInOneSessionAppearsInTheOthersListAndStatusLine) {
    auto anna = start("anna");
    auto bo = start("bo");
    open_job_list(*anna);
    open_job_list(*bo);

    add_job(*bo, "Saved by bo");
    ASSERT_TRUE(bo->wait_for("1 Jobs on file")) << bo->text();
    // The pane is looked at every 50 ms and tmux takes its own time: a
    // second and a half is "about a second".
    EXPECT_LT(seconds_until(*anna, "Saved by bo"), 1.5) << anna->text();
    EXPECT_LT(seconds_until(*anna, "1 Jobs on file"), 1.5) << anna->text();

    // Anna at the menu: her status line follows the next job bo saves.
    anna->send_keys("Escape");
    ASSERT_TRUE(anna->wait_for_gone("Job General Information")) << anna->text();
    add_job(*bo, "Saved by bo again");
    ASSERT_TRUE(bo->wait_for("2 Jobs on file")) << bo->text();
    EXPECT_LT(seconds_until(*anna, "2 Jobs on file"), 1.5) << anna->text();
}

}  // namespace
