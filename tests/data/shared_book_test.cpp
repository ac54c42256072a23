// Several sessions on one job book on PostgreSQL: a job's edit lock keeps
// the others from editing it and goes with its holder's connection; a save
// over a line another session changed since it was read is refused, and
// the other's change stays. Skipped where PostgreSQL is not installed.
#include <gtest/gtest.h>

#include <functional>

#include "data/job_store.h"
#include "data/pg_store.h"
#include "job_line.h"
#include "support/pg_other_session.h"
#include "support/pg_server.h"

namespace {

using base::Money;
using base::Status;
using core_test::line;
using data::JobRecord;
using test_support::OtherPgSession;

class SharedBook : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::pg_server().running())
            GTEST_SKIP() << test_support::pg_server().not_running_reason();
        book = test_support::pg_server().new_database();
        const data::PgOpenResult opened = data::open_pg_store(book);
        ASSERT_TRUE(opened.ok) << opened.message;
        for (const JobRecord& r : {line("W950010", 'P', 1250000, 3, 1995), line("W950011", ' ', 0, 0, 0),
                                   line("W950020", 'Y', 500000, 4, 1995)}) {
            ASSERT_EQ(data::add_line(r), Status::kOk);
        }
    }
    void TearDown() override { data::close_pg_store(); }
    std::string book;
};

std::string holder_after_lock(const std::string& number) {
    std::string holder;
    const Status rc = data::lock_job_for_edit(number, holder);
    if (rc == Status::kOk) data::unlock_job(number);
    return rc == Status::kOk ? "granted" : base::to_string(rc) + " " + holder;
}

TEST_F(SharedBook, AnEditLockNamesItsHolderAndGoesWithItsConnection) {
    OtherPgSession anna(book, "anna", "office-pc");
    ASSERT_TRUE(anna.in());
    ASSERT_TRUE(anna.lock_job("W95001"));
    EXPECT_EQ(holder_after_lock("W95001"), "5 anna on office-pc");
    // Each job has its own lock, numbers alike or not.
    for (const char* other_job : {"W95002", "W95010", "X95001", "W9500 "}) {
        EXPECT_EQ(holder_after_lock(other_job), "granted") << other_job;
    }
    ASSERT_TRUE(anna.unlock_job("W95001"));
    EXPECT_EQ(holder_after_lock("W95001"), "granted");

    ASSERT_TRUE(anna.lock_job("W95001"));
    anna.close();  // as when anna's program dies
    EXPECT_EQ(holder_after_lock("W95001"), "granted");
}

TEST_F(SharedBook, TheEditLockIsHeldUntilEachLockIsGivenBack) {
    OtherPgSession bo(book, "bo", "shop");
    std::string holder;
    ASSERT_EQ(data::lock_job_for_edit("W95001", holder), Status::kOk);
    ASSERT_EQ(data::lock_job_for_edit("W95001", holder), Status::kOk);
    EXPECT_FALSE(bo.could_lock("W95001"));
    data::unlock_job("W95001");
    EXPECT_FALSE(bo.could_lock("W95001"));
    data::unlock_job("W95001");
    EXPECT_TRUE(bo.could_lock("W95001"));
}

// The rows of job_lines that match, as the server has them.
std::string rows_of(OtherPgSession& session, const std::string& where) {
    const pgsql::Result r = session.db().exec(
        "SELECT string_agg(row_to_json(j)::text, ' ' ORDER BY code) FROM job_lines j WHERE " + where);
    return r.ok() ? r.text(0, 0) : "failed: " + r.message();
}

// What this session saves over a line it read, after the other session did
// something to it; the line as the other left it stays when refused.
TEST_F(SharedBook, ASaveOverALineChangedSinceItWasReadIsRefused) {
    struct Case {
        const char* name;
        const char* others_sql;  // on W950010
        std::function<Status(const JobRecord& as_read)> save;
        Status expected;
    };
    const auto renamed = [](JobRecord r) {
        r.description = data::padded_text("Smith garage and shed", data::kDescriptionSize);
        return r;
    };
    const auto billed = [](JobRecord r) {
        r.billed = Money{990000};
        return r;
    };
    const Case cases[] = {
        {"change after a change", "UPDATE job_lines SET costs = 1234.5 WHERE code = 'W950010'",
         [&](const JobRecord& r) { return data::change_line(r, renamed(r)); }, Status::kChangedElsewhere},
        {"change after a delete", "DELETE FROM job_lines WHERE code = 'W950010'",
         [&](const JobRecord& r) { return data::change_line(r, renamed(r)); }, Status::kChangedElsewhere},
        {"figures after a change", "UPDATE job_lines SET description = 'Jones porch' WHERE code = 'W950010'",
         [&](const JobRecord& r) { return data::update_line_as_read(r, billed(r)); },
         Status::kChangedElsewhere},
        {"figures after a delete", "DELETE FROM job_lines WHERE code = 'W950010'",
         [&](const JobRecord& r) { return data::update_line_as_read(r, billed(r)); },
         Status::kChangedElsewhere},
        {"change after another line changed", "UPDATE job_lines SET costs = 1 WHERE code = 'W950020'",
         [&](const JobRecord& r) { return data::change_line(r, renamed(r)); }, Status::kOk},
        {"figures after another line changed", "UPDATE job_lines SET costs = 1 WHERE code = 'W950011'",
         [&](const JobRecord& r) { return data::update_line_as_read(r, billed(r)); }, Status::kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::close_pg_store();
        SetUp();
        OtherPgSession bo(book, "bo", "shop");
        JobRecord as_read;
        ASSERT_EQ(data::read_line("W950010", as_read), Status::kOk);
        ASSERT_EQ(bo.run(c.others_sql), "");
        const std::string others_before = rows_of(bo, "code <> 'W950010'");
        const std::string line_before = rows_of(bo, "code = 'W950010'");
        EXPECT_EQ(c.save(as_read), c.expected);
        // The other lines as they were, the other session's change among them.
        EXPECT_EQ(rows_of(bo, "code <> 'W950010'"), others_before);
        if (c.expected != Status::kOk) {
            EXPECT_EQ(rows_of(bo, "code = 'W950010'"), line_before);
        } else {
            JobRecord now;
            ASSERT_EQ(data::read_line("W950010", now), Status::kOk);
            EXPECT_NE(data::encode_job(now), data::encode_job(as_read));
        }
    }
}

}  // namespace
