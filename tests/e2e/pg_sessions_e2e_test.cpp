// Two real programs in tmux on one job book on PostgreSQL (a private
// server), each with its own data directory and ledgerwick.ini, the second
// as another user where the tests run as root: a job one edits is refused
// to the other with the editor's name, a session killed with SIGKILL frees
// its job, and a save over a line changed meanwhile is refused and made
// again with nothing lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "data/job_keys.h"
#include "data/job_store.h"
#include "data/pg_store.h"
#include "pgsql/connection.h"
#include "session_tools.h"
#include "support/other_user.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

using e2e::TmuxSession;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";

data::JobRecord job_line(const std::string& code, const std::string& description, char status,
                         std::int64_t bid) {
    data::JobRecord r;
    r.code = code;
    r.description = data::padded_text(description, data::kDescriptionSize);
    r.status = status;
    r.bid = base::Money{bid * 10000};
    r.month = 3;
    r.day = 12;
    r.year = 1995;
    return r;
}

// The user a session runs as, by name.
struct Seat {
    std::string prefix;  // the words that run the program as that user
    std::string user;
};

class PgSessions : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
        if (!test_support::pg_server().running())
            GTEST_SKIP() << test_support::pg_server().not_running_reason();
        book = test_support::pg_server().new_database();
        const data::PgOpenResult opened = data::open_pg_store(book);
        ASSERT_TRUE(opened.ok) << opened.message;
        for (const data::JobRecord& r :
             {job_line("W950010", "Smith garage", 'P', 1500), job_line("W950020", "Jones porch", 'Y', 800)}) {
            ASSERT_EQ(data::add_line(r), base::Status::kOk);
        }
        data::close_pg_store();
        first = {"", e2e::this_user()};
        ASSERT_FALSE(first.user.empty());
        second = {test_support::unprivileged_command_prefix(),
                  test_support::running_as_root() ? "nobody" : first.user};
        for (test_support::TempDir* dir : {&first_dir, &second_dir}) {
            test_support::write_file(*dir / "ledgerwick.ini",
                                     "store = postgresql\ndatabase = " + book + "\n");
        }
        test_support::give_to_unprivileged_user(second_dir.str());
    }
    // A program on the job book, in the General Information list.
    std::unique_ptr<TmuxSession> start(const Seat& seat, const test_support::TempDir& dir) {
        auto t = std::make_unique<TmuxSession>(
            "sh -c 'TERM=xterm-256color " + seat.prefix + kProgram + "; echo \"status $?\"; exec sleep 600'",
            dir.str());
        EXPECT_TRUE(t->wait_for("lines on file")) << t->text();
        t->send_keys("M-j");
        EXPECT_TRUE(t->wait_for("General Information")) << t->text();
        t->send_keys("Enter");
        EXPECT_TRUE(t->wait_for("Job General Information")) << t->text();
        return t;
    }
    std::string on_server(const std::string& sql) {
        pgsql::Connection c;
        if (!c.open(book, "check")) return "no connection: " + c.message();
        const pgsql::Result r = c.exec(sql);
        return r.ok() ? r.text(0, 0) : r.message();
    }
    std::string book;
    Seat first;
    Seat second;
    test_support::TempDir first_dir;
    test_support::TempDir second_dir;
};

TEST_F(PgSessions, AJobBeingEditedIsRefusedNamingTheEditorUntilItsSessionIsKilled) {
    auto a = start(first, first_dir);
    auto b = start(second, second_dir);
    a->send_keys("Enter");  // W950010 edited
    ASSERT_TRUE(a->wait_for("Accept")) << a->text();

    b->send_keys("Enter");
    const std::string refused = "Job W95001 is being edited by " + first.user + " on " + e2e::this_host() + ".";
    ASSERT_TRUE(b->wait_for(refused)) << b->text();
    EXPECT_NE(b->text().find("Smith garage"), std::string::npos) << b->text();  // still in view
    b->send_keys("Enter");
    ASSERT_TRUE(b->wait_for_gone(refused)) << b->text();

    const int killed = a->child_pid();
    ASSERT_GT(killed, 0);
    ASSERT_EQ(kill(killed, SIGKILL), 0);
    ASSERT_TRUE(a->wait_for("status 137")) << a->text();

    // The server frees the lock as soon as it sees the connection gone.
    bool editing = false;
    for (int attempt = 0; attempt < 20 && !editing; ++attempt) {
        b->send_keys("Enter");
        ASSERT_TRUE(e2e::eventually([&] {
            const std::string shown = b->text();
            editing = shown.find("Accept") != std::string::npos;
            return editing || shown.find(refused) != std::string::npos;
        })) << b->text();
        if (!editing) {
            b->send_keys("Enter");  // the box: not yet freed
            ASSERT_TRUE(b->wait_for_gone(refused)) << b->text();
        }
    }
    ASSERT_TRUE(editing) << b->text();
    b->type("Smith garage and shed");
    b->send_keys("F1");
    ASSERT_TRUE(b->wait_for("Smith garage and shed")) << b->text();
    EXPECT_EQ(on_server("SELECT description FROM job_lines WHERE code = 'W950010'"), "Smith garage and shed");

    // And the other way round: the second user's edit is refused to the first.
    b->send_keys("Enter");
    ASSERT_TRUE(b->wait_for("Accept")) << b->text();
    auto again = start(first, first_dir);
    again->send_keys("Enter");
    ASSERT_TRUE(again->wait_for("Job W95001 is being edited by " + second.user + " on " + e2e::this_host() + "."))
        << again->text();
}

TEST_F(PgSessions, ASaveOverALineChangedMeanwhileIsRefusedAndNothingIsLost) {
    auto a = start(first, first_dir);
    a->send_keys("Enter");
    ASSERT_TRUE(a->wait_for("Accept")) << a->text();
    // Changed by a session that does not hold the job's lock.
    ASSERT_EQ(on_server("UPDATE job_lines SET bid = 1750 WHERE code = 'W950010' RETURNING code"), "W950010");
    a->type("Smith garage and shed");
    a->send_keys("F1");
    ASSERT_TRUE(a->wait_for("Job W95001 was changed by another session; its lines are read again."))
        << a->text();
    EXPECT_EQ(on_server("SELECT description FROM job_lines WHERE code = 'W950010'"), "Smith garage");
    a->send_keys("Enter");
    ASSERT_TRUE(a->wait_for("1,750.00")) << a->text();  // the line as it is now, to edit again
    a->type("Smith garage and shed");
    a->send_keys("F1");
    ASSERT_TRUE(a->wait_for_gone("Accept")) << a->text();
    EXPECT_EQ(on_server("SELECT description || ' ' || bid FROM job_lines WHERE code = 'W950010'"),
              "Smith garage and shed 1750.0000");

    // The other program sees both changes.
    auto b = start(second, second_dir);
    EXPECT_NE(b->text().find("Smith garage and shed"), std::string::npos) << b->text();
    EXPECT_NE(b->text().find("1,750.00"), std::string::npos) << b->text();
}

}  // namespace
