// What the sessions on one database tell each other: every save that
// commits is told on the channel the sessions listen to, with its job; a
// session counts the others' saves, not its own, and reads again what it
// had read ahead. The cases skip where PostgreSQL is not installed.
#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/history_record.h"
#include "data/job_store.h"
#include "data/pg_store.h"
#include "job_line.h"
#include "pgsql/connection.h"
#include "support/pg_server.h"

namespace {

using base::Status;
using core_test::line;

#define LW_NEED_SERVER()                                                                       \
    if (!test_support::pg_server().running()) {                                                \
        GTEST_SKIP() << test_support::pg_server().not_running_reason();                        \
    }

// Waits, at most about 5 s, until fd has something to read.
bool readable_soon(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 5000) == 1;
}

// The payloads a listening connection is told until the last one wanted
// has come (at most about 5 s).
std::vector<std::string> told_until(pgsql::Connection& listener, const std::string& last) {
    std::vector<std::string> out;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (out.empty() || out.back() != last) {
        for (const pgsql::Notification& n : listener.take_notifications()) {
            EXPECT_EQ(n.channel, "ledgerwick_saves");
            EXPECT_FALSE(n.from_this_session);
            out.push_back(n.payload);
        }
        if (std::chrono::steady_clock::now() > give_up) break;
        if (out.empty() || out.back() != last) readable_soon(listener.socket());
    }
    return out;
}

class PgNews : public ::testing::Test {
protected:
    void SetUp() override {
        LW_NEED_SERVER();
        book = test_support::pg_server().new_database();
        const data::PgOpenResult opened = data::open_pg_store(book);
        ASSERT_TRUE(opened.ok) << opened.message;
        ASSERT_TRUE(other.open(book, "other"));
    }
    void TearDown() override { data::close_pg_store(); }
    std::string book;
    pgsql::Connection other;
};

// A failed save is told to nobody: its transaction never commits.
TEST_F(PgNews, EverySaveIsToldWithItsJobOnlyWhenItCommits) {
    ASSERT_TRUE(other.exec("LISTEN ledgerwick_saves").ok());
    data::JobRecord changed = line("W970010", 'P', 20'000'000, 3, 1997);
    changed.description = data::padded_text("Changed", data::kDescriptionSize);
    struct Save {
        const char* name;
        Status (*run)(const data::JobRecord& changed);
        Status status;
    };
    const Save saves[] = {
        {"add", [](const data::JobRecord&) { return data::add_line(line("W970010", 'P', 10'000'000, 3, 1997)); },
         Status::kOk},
        {"add again", [](const data::JobRecord&) { return data::add_line(line("W970010", 'P', 1, 3, 1997)); },
         Status::kDuplicate},
        {"change",
         [](const data::JobRecord& now) { return data::change_line(line("W970010", 'P', 10'000'000, 3, 1997), now); },
         Status::kOk},
        {"update", [](const data::JobRecord& now) { return data::update_line(now); }, Status::kOk},
        {"add another", [](const data::JobRecord&) { return data::add_line(line("W970020", 'Y', 500, 4, 1997)); },
         Status::kOk},
        {"posting",
         [](const data::JobRecord&) {
             return data::post_history({.month_key = data::job_month_key(line("W970020", 'Y', 500, 4, 1997)), .status = 'Y', .amount = base::Money{100}, .count = 1});
         },
         Status::kOk},
        {"delete", [](const data::JobRecord&) { return data::delete_job("W97002"); }, Status::kOk},
        {"delete what is not there", [](const data::JobRecord&) { return data::delete_job("W97009"); },
         Status::kNotFound},
        {"add a third", [](const data::JobRecord&) { return data::add_line(line("W970030", 'P', 700, 5, 1997)); },
         Status::kOk},
    };
    for (const Save& s : saves) EXPECT_EQ(s.run(changed), s.status) << s.name;
    EXPECT_EQ(told_until(other, "W97003"),
              (std::vector<std::string>{"W97001", "W97001", "W97001", "W97002", "", "W97002", "W97003"}));
}

TEST_F(PgNews, TheOthersSavesAreCountedNotTheSessionsOwn) {
    const int fd = data::job_book_news_descriptor();
    ASSERT_GE(fd, 0);
    const std::uint64_t before = data::others_saves();
    ASSERT_EQ(data::add_line(line("W970010", 'P', 1000, 3, 1997)), Status::kOk);
    ASSERT_EQ(data::delete_job("W97001"), Status::kOk);
    EXPECT_EQ(data::others_saves(), before);

    // One that rolls back tells nothing; the one that commits is counted.
    ASSERT_TRUE(other.exec("BEGIN").ok());
    ASSERT_TRUE(other.exec("SELECT pg_notify('ledgerwick_saves', 'W97005')").ok());
    ASSERT_TRUE(other.exec("ROLLBACK").ok());
    ASSERT_TRUE(other.exec("SELECT pg_notify('ledgerwick_saves', 'W97006')").ok());
    ASSERT_TRUE(readable_soon(fd));
    EXPECT_EQ(data::others_saves(), before + 1);
    EXPECT_EQ(data::others_saves(), before + 1) << "counted once";

    data::close_pg_store();
    EXPECT_EQ(data::job_book_news_descriptor(), -1) << "the key files tell nothing";
    EXPECT_EQ(data::others_saves(), 0u);
}

// A walk reads lines ahead; another session's save makes it read them anew.
TEST_F(PgNews, AWalkAfterTheOthersSaveShowsWhatTheySaved) {
    for (const char* code : {"W970010", "W970020", "W970030"}) {
        ASSERT_EQ(data::add_line(line(code, 'P', 1000, 3, 1997)), Status::kOk);
    }
    const std::uint64_t before = data::others_saves();
    data::JobRecord r;
    std::string key;
    ASSERT_EQ(data::step_line(data::LineStep::kFirst, key, r), Status::kOk);
    ASSERT_TRUE(other.exec("UPDATE job_lines SET description = 'Changed elsewhere' WHERE code = 'W970020'").ok());
    ASSERT_TRUE(other.exec("SELECT pg_notify('ledgerwick_saves', 'W97002')").ok());
    ASSERT_TRUE(readable_soon(data::job_book_news_descriptor()));
    EXPECT_EQ(data::others_saves(), before + 1);
    ASSERT_EQ(data::step_line(data::LineStep::kNext, key, r), Status::kOk);
    EXPECT_EQ(r.description, data::padded_text("Changed elsewhere", data::kDescriptionSize));
}

// A walk of the whole book reads a batch ahead while it uses the one before:
// another session's save, or the session's own, told where a batch ends
// (the batches grow to 1,024 rows: 16 + 32 + ... + 1,024 rows, then 1,024
// each) is seen by the rows walked after it, and no row is met twice or missed.
TEST_F(PgNews, ALongWalkShowsWhatWasSavedWhereItsBatchesEnd) {
    const core_test::OneLineJobs jobs = core_test::one_line_jobs(6000);
    const std::vector<std::string>& codes = jobs.codes;
    ASSERT_EQ(data::load_pg_store(jobs.book), "");
    struct Save {
        std::size_t at;       // the row the walk stands on
        std::size_t changes;  // the row changed
        bool by_other;
    };
    const std::vector<Save> saves = {{2031, 2600, true}, {3055, 3500, true}, {4079, 4080, true}, {5103, 5600, false}};
    std::map<std::string, std::string> changed;
    std::vector<std::string> walked;
    data::JobRecord r;
    std::string key;
    for (Status rc = data::step_line(data::LineStep::kFirst, key, r); rc == Status::kOk;
         rc = data::step_line(data::LineStep::kNext, key, r)) {
        walked.push_back(key);
        if (const auto c = changed.find(key); c != changed.end()) {
            EXPECT_EQ(r.description, data::padded_text(c->second, data::kDescriptionSize)) << key;
        }
        for (const Save& save : saves) {
            if (save.at + 1 != walked.size()) continue;
            const std::string code = codes[save.changes];
            const std::string text = (save.by_other ? "Changed elsewhere at " : "Changed here at ") + key;
            changed[code] = text;
            if (save.by_other) {
                const std::uint64_t before = data::others_saves();
                ASSERT_TRUE(other.exec("UPDATE job_lines SET description = $1 WHERE code = $2", {text, code}).ok());
                ASSERT_TRUE(other.exec("SELECT pg_notify('ledgerwick_saves', $1)", {code.substr(0, 6)}).ok());
                // The socket also wakes for the batch read ahead, before the save is told.
                const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (data::others_saves() == before && std::chrono::steady_clock::now() < give_up) {
                    readable_soon(data::job_book_news_descriptor());
                }
                EXPECT_EQ(data::others_saves(), before + 1);
            } else {
                data::JobRecord now = jobs.book.lines[save.changes];
                now.description = data::padded_text(text, data::kDescriptionSize);
                ASSERT_EQ(data::change_line(jobs.book.lines[save.changes], now), Status::kOk);
            }
        }
    }
    EXPECT_EQ(walked, codes);
}

// A server that goes away wakes the wait a time or two; after that there is
// nothing to wait on, so a wait for the user does not spin on the closed
// socket.
TEST(PgNewsServerGone, NothingToWaitOnOnceTheServerIsGone) {
    LW_NEED_SERVER();
    auto own = std::make_unique<test_support::PgServer>();
    ASSERT_TRUE(own->running()) << own->not_running_reason();
    ASSERT_TRUE(data::open_pg_store(own->new_database()).ok);
    const int fd = data::job_book_news_descriptor();
    ASSERT_GE(fd, 0);
    const std::uint64_t before = data::others_saves();
    own.reset();
    // The server's last word, then the end of the connection.
    int wakes = 0;
    for (int fd_now = fd; fd_now >= 0 && wakes < 10 && readable_soon(fd_now);
         fd_now = data::job_book_news_descriptor()) {
        ++wakes;
        EXPECT_EQ(data::others_saves(), before);
    }
    EXPECT_EQ(data::job_book_news_descriptor(), -1);
    EXPECT_LE(wakes, 2);
    data::close_pg_store();
}

}  // namespace
