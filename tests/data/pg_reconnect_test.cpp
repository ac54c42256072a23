// The job book's server going away and coming back: while it is gone each
// operation fails as kNotReady with the reason and nothing is acknowledged;
// once it is back the session connects again and is one of the sessions
// again, with what it held. Over TCP the connection uses TLS as its
// sslmode asks.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/job_files.h"
#include "data/job_store.h"
#include "data/pg_store.h"
#include "job_line.h"
#include "pgsql/connection.h"
#include "support/pg_other_session.h"
#include "support/pg_server.h"
#include "support/socket_proxy.h"
#include "support/temp_dir.h"

namespace {

using base::Status;
using core_test::line;

constexpr const char* kPassword = "S3cr3t-0f-the-office";

// A server of the test's own, for it to stop and start.
class ServerComesAndGoes : public ::testing::Test {
protected:
    std::unique_ptr<test_support::PgServer> server;
    std::string book;
    void SetUp() override {
        server = std::make_unique<test_support::PgServer>();
        if (!server->running()) GTEST_SKIP() << server->not_running_reason();
        // The role is trusted: the password is there only to be kept out of sight.
        book = server->new_database() + " password=" + kPassword;
        const data::PgOpenResult opened = data::open_pg_store(book);
        ASSERT_TRUE(opened.ok) << opened.message;
    }
    void TearDown() override { data::close_pg_store(); }

    // What another session sees of this one: its row, and whether the
    // session lock can be had exclusively (not while this one is in) or
    // shared (not while this one has the job book alone).
    struct Seen {
        long long rows = -1;
        bool exclusive_free = false;
        bool shared_free = false;
    };
    Seen seen_by_another() const {
        pgsql::Connection other;
        EXPECT_TRUE(other.open(book, "other")) << other.message();
        Seen out;
        out.rows = other.exec("SELECT count(*) FROM lw_sessions s JOIN pg_stat_activity a ON a.pid = s.pid")
                       .number(0, 0);
        out.shared_free = other.exec("SELECT pg_try_advisory_lock_shared(19543, 1)").text(0, 0) == "t";
        if (out.shared_free) other.exec("SELECT pg_advisory_unlock_shared(19543, 1)");
        out.exclusive_free = other.exec("SELECT pg_try_advisory_lock(19543, 1)").text(0, 0) == "t";
        return out;
    }
};

TEST_F(ServerComesAndGoes, GoneEachOperationFailsWithTheReasonAndBackTheSessionGoesOn) {
    ASSERT_EQ(data::add_line(line("W970010", 'P', 1000, 3, 1997)), Status::kOk);
    ASSERT_EQ(server->stop(), "");

    data::JobRecord r;
    std::string key;
    std::int32_t jobs = 0;
    std::int32_t lines = 0;
    struct Attempt {
        const char* name;
        std::function<Status()> run;
    };
    const Attempt attempts[] = {
        {"add", [] { return data::add_line(line("W970020", 'P', 2000, 4, 1997)); }},
        {"change",
         [] {
             return data::change_line(line("W970010", 'P', 1000, 3, 1997),
                                      line("W970010", 'Y', 1500, 3, 1997));
         }},
        {"read", [&] { return data::read_line("W970010", r); }},
        {"walk", [&] { return data::step_line(data::LineStep::kFirst, key, r); }},
        {"count", [&] { return data::count_jobs_and_lines(jobs, lines); }},
    };
    for (const Attempt& a : attempts) {
        EXPECT_EQ(a.run(), Status::kNotReady) << a.name;
        const std::string why = data::job_store_problem();
        EXPECT_EQ(why.rfind("The database cannot be reached: ", 0), 0u) << a.name << ": " << why;
        EXPECT_EQ(why.find(kPassword), std::string::npos) << a.name << ": " << why;
    }

    ASSERT_EQ(server->start(), "");
    // The first operation after the server is back connects again.
    ASSERT_EQ(data::add_line(line("W970020", 'P', 2000, 4, 1997)), Status::kOk);
    ASSERT_EQ(data::count_jobs_and_lines(jobs, lines), Status::kOk);
    EXPECT_EQ(lines, 2) << "the line saved before the server went kept, the failed add not made twice";
    ASSERT_EQ(data::read_line("W970010", r), Status::kOk);
    EXPECT_EQ(r.status, 'P') << "the change that failed was not made";
    const Seen seen = seen_by_another();
    EXPECT_EQ(seen.rows, 1) << "the session is named to the others again";
    EXPECT_FALSE(seen.exclusive_free) << "the session holds the session lock again";
    EXPECT_TRUE(seen.shared_free);
}

// A restart between two operations is not the user's business: the next
// operation meets the broken link, connects again and is run on the new one.
TEST_F(ServerComesAndGoes, ARestartBetweenOperationsIsNotNoticed) {
    struct Case {
        const char* name;
        bool alone;
    };
    for (const Case c : {Case{"in with the others", false}, Case{"with the job book alone", true}}) {
        std::string others;
        if (c.alone) {
            ASSERT_EQ(data::hold_job_book_alone(others), Status::kOk) << c.name;
        }
        ASSERT_EQ(server->stop(), "") << c.name;
        ASSERT_EQ(server->start(), "") << c.name;
        const std::string code = c.alone ? "W970030" : "W970040";
        EXPECT_EQ(data::add_line(line(code, 'N', 300, 5, 1997)), Status::kOk)
            << c.name << ": " << data::job_store_problem();
        data::JobRecord r;
        EXPECT_EQ(data::read_line(code, r), Status::kOk) << c.name;
        const Seen seen = seen_by_another();
        EXPECT_EQ(seen.rows, 1) << c.name;
        EXPECT_FALSE(seen.exclusive_free) << c.name;
        EXPECT_EQ(seen.shared_free, !c.alone) << c.name << ": the job book stays the session's alone";
        if (c.alone) data::release_job_book();
    }
}

// A walk of the whole book has its next batch sent ahead while it uses the
// one before: a restart in between leaves it where it stood, every row met once.
TEST_F(ServerComesAndGoes, ARestartWhileAWalkReadsAheadIsNotNoticed) {
    const core_test::OneLineJobs jobs = core_test::one_line_jobs(4000);
    const std::vector<std::string>& codes = jobs.codes;
    ASSERT_EQ(data::load_pg_store(jobs.book), "");
    std::vector<std::string> walked;
    data::JobRecord r;
    std::string key;
    for (Status rc = data::step_line(data::LineStep::kFirst, key, r); rc == Status::kOk;
         rc = data::step_line(data::LineStep::kNext, key, r)) {
        walked.push_back(key);
        if (walked.size() == 2500) {
            ASSERT_EQ(server->stop(), "");
            ASSERT_EQ(server->start(), "");
        }
    }
    EXPECT_EQ(walked, codes) << data::job_store_problem();
}

// The edit locks of a session are gone with the link to a restarted server:
// the reconnect takes them again, so a job being edited stays the editor's.
TEST_F(ServerComesAndGoes, TheJobsBeingEditedStayLockedAcrossARestart) {
    std::string holder;
    ASSERT_EQ(data::lock_job_for_edit("W97001", holder), Status::kOk);
    ASSERT_EQ(data::lock_job_for_edit("W97001", holder), Status::kOk);  // taken twice, given back twice
    ASSERT_EQ(server->stop(), "");
    ASSERT_EQ(server->start(), "");
    data::JobRecord r;
    EXPECT_EQ(data::read_line("W970010", r), Status::kNotFound) << data::job_store_problem();
    test_support::OtherPgSession bo(book, "bo", "shop");
    EXPECT_FALSE(bo.could_lock("W97001"));
    data::unlock_job("W97001");
    EXPECT_FALSE(bo.could_lock("W97001"));
    data::unlock_job("W97001");
    EXPECT_TRUE(bo.could_lock("W97001"));
}

// Another session that comes in while this one, which had the job book
// alone, could not reach the server: the job book is not this session's
// alone any more, and it says so rather than going on as if it were.
TEST_F(ServerComesAndGoes, AloneNoMoreAfterAnotherCameInMeanwhile) {
    std::string others;
    ASSERT_EQ(data::hold_job_book_alone(others), Status::kOk);
    ASSERT_EQ(server->stop(), "");
    ASSERT_EQ(server->start(), "");
    pgsql::Connection bo;
    ASSERT_TRUE(bo.open(book, "other"));
    ASSERT_EQ(bo.exec("SELECT pg_try_advisory_lock_shared(19543, 1)").text(0, 0), "t");
    ASSERT_TRUE(bo.exec("INSERT INTO lw_sessions (pid, user_name, host, terminal) "
                        "VALUES (pg_backend_pid(), 'bo', 'shop', '/dev/pts/1')")
                    .ok());
    data::JobRecord r;
    EXPECT_EQ(data::read_line("W970010", r), Status::kNotReady);
    EXPECT_EQ(data::job_store_problem(),
              "The job book is not this session's alone any more: bo on shop (/dev/pts/1) came in while the "
              "database could not be reached.");
    bo.close();
    EXPECT_EQ(data::read_line("W970010", r), Status::kNotFound) << data::job_store_problem();
    data::release_job_book();
}

// A network that goes away leaves the session's server process alive,
// holding the job book alone: the session that connects again ends it
// and has the job book alone again, rather than being kept out by itself.
// A session on the test executable's server through a go-between socket
// that can cut the clients' side of every connection, with one line on
// file.
class PgStoreCutOff : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::PgServer& server = test_support::pg_server();
        if (!server.running()) GTEST_SKIP() << server.not_running_reason();
        book = server.new_database();
        proxy = std::make_unique<test_support::SocketProxy>(
            (between / (".s.PGSQL." + std::to_string(server.port()))).string(), server.socket_path());
        ASSERT_TRUE(proxy->listening());
        ASSERT_TRUE(data::open_pg_store("host=" + between.str() + book.substr(book.find(" port="))).ok);
        ASSERT_EQ(data::add_line(line("W970010", 'P', 1000, 3, 1997)), Status::kOk);
    }
    void TearDown() override { data::close_pg_store(); }
    std::string book;
    test_support::TempDir between;
    std::unique_ptr<test_support::SocketProxy> proxy;
};

TEST_F(PgStoreCutOff, TheProcessLeftBehindACutNetworkIsEndedOnTheReconnect) {
    std::string others;
    ASSERT_EQ(data::hold_job_book_alone(others), Status::kOk);
    pgsql::Connection other;
    ASSERT_TRUE(other.open(book, "other"));
    const auto sessions = [&other] {
        return other
            .exec("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'ledgerwick' "
                  "AND datname = current_database()")
            .number(0, 0);
    };
    ASSERT_EQ(sessions(), 1);

    proxy->cut_clients();
    EXPECT_EQ(sessions(), 1) << "the server keeps the process of the cut connection";
    data::JobRecord r;
    EXPECT_EQ(data::read_line("W970010", r), Status::kOk) << data::job_store_problem();
    EXPECT_EQ(sessions(), 1) << "the process left behind is gone";
    EXPECT_EQ(other.exec("SELECT pg_try_advisory_lock_shared(19543, 1)").text(0, 0), "f")
        << "the job book is this session's alone again";
    data::release_job_book();
    data::close_pg_store();
}

// A COMMIT that reaches the server while its answer is lost: the save is
// not acknowledged, and made again it finds its own work done and is
// acknowledged then, rather than refused as a duplicate or a job not there.
TEST_F(PgStoreCutOff, ASaveWhoseCommitsAnswerWasLostIsDoneWhenMadeAgain) {
    struct Case {
        const char* name;
        std::function<Status()> save;
        long long lines_after;
    };
    const Case cases[] = {
        {"add", [] { return data::add_line(line("W970020", 'Y', 2000, 4, 1997)); }, 2},
        {"delete", [] { return data::delete_job("W97001", {}); }, 1},
    };
    for (const Case& c : cases) {
        proxy->cut_clients_after("COMMIT");
        EXPECT_EQ(c.save(), Status::kNotReady) << c.name;
        EXPECT_NE(data::job_store_problem().find("whether the last change reached it is not known"),
                  std::string::npos)
            << c.name << ": " << data::job_store_problem();
        EXPECT_EQ(c.save(), Status::kOk) << c.name << ": " << data::job_store_problem();
        std::int32_t jobs = 0;
        std::int32_t lines = 0;
        ASSERT_EQ(data::count_jobs_and_lines(jobs, lines), Status::kOk) << c.name;
        EXPECT_EQ(lines, c.lines_after) << c.name;
        EXPECT_EQ(c.save(), c.lines_after == 2 ? Status::kDuplicate : Status::kNotFound)
            << c.name << ": once settled, the same save is refused as any other";
    }
    data::close_pg_store();
}

// TLS as the connection string asks: required, or verified against a
// root certificate; one that does not verify is refused with the reason
// and never the password. libpq's TLS works as loaded at run time.
TEST(PgStoreTls, TheConnectionUsesTlsAsItsSslmodeAsks) {
    test_support::PgServer server({.tls = true});
    if (!server.running()) GTEST_SKIP() << server.not_running_reason();
    ASSERT_FALSE(server.new_database().empty());
    const std::string book = server.tcp_conninfo("book1");
    test_support::TempDir other;
    const std::string wrong_root = (other.path() / "root.crt").string();
    ASSERT_EQ(test_support::make_self_signed_certificate(wrong_root, (other.path() / "root.key").string()),
              "");
    struct Case {
        const char* name;
        std::string options;
        bool works;
        const char* says;
    };
    const Case cases[] = {
        {"required", "sslmode=require", true, ""},
        {"verified by its own root", "sslmode=verify-full sslrootcert=" + server.certificate(), true, ""},
        {"verified by another root", "sslmode=verify-full sslrootcert=" + wrong_root, false,
         "certificate verify failed"},
        {"refused without TLS", "sslmode=disable", false, "no encryption"},
    };
    for (const Case& c : cases) {
        const std::string conninfo = book + " " + c.options + " password=" + kPassword;
        const data::PgOpenResult opened = data::open_pg_store(conninfo);
        EXPECT_EQ(opened.ok, c.works) << c.name << ": " << opened.message;
        EXPECT_NE(opened.message.find(c.says), std::string::npos) << c.name << ": " << opened.message;
        EXPECT_EQ(opened.message.find(kPassword), std::string::npos) << c.name << ": " << opened.message;
        if (opened.ok) {
            pgsql::Connection probe;
            ASSERT_TRUE(probe.open(conninfo, "probe")) << c.name << ": " << probe.message();
            EXPECT_EQ(probe.exec("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()").text(0, 0), "t")
                << c.name;
        }
        data::close_pg_store();
    }
}

}  // namespace
