// The history and the counts on the database as tables the saves keep: a
// book of the first schema (the history summed from the lines at each read)
// brought up to date holds the same history, and after the same changes of
// lines and kept postings the tables hold what the sums over the lines give.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "data/pg_schema.h"
#include "pgsql/connection.h"
#include "support/pg_server.h"

namespace {

#define LW_NEED_SERVER()                                                \
    if (!test_support::pg_server().running()) {                         \
        GTEST_SKIP() << test_support::pg_server().not_running_reason(); \
    }

// Jobs with and without a line 0, counted lines and others, and postings a
// close-out kept.
constexpr const char* kBook = R"sql(
INSERT INTO job_lines (code, description, status, bid, estimated_cost, billed, costs, payments, cost_to_complete,
                       gross_profit, date_key, month_key) VALUES
    ('W940010', 'Kitchen', 'Y', 12500.00, 0, 0, 0, 0, 0, 0, '19930712W940010  ', '937 '),
    ('W940011', '  cabinets', ' ', 0, 0, 0, 0, 0, 0, 0, '00000000W940011  ', ' 00 '),
    ('W940013', '  pantry', 'Y', 500.00, 0, 0, 0, 0, 0, 0, '00000000W940013  ', ' 00 '),
    ('W940020', 'Porch', 'N', 1250.49, 0, 0, 0, 0, 0, 0, '19930912W940020  ', '939 '),
    ('W940030', 'Office', 'P', 7500.00, 0, 0, 0, 0, 0, 0, '19940312W940030  ', '943 '),
    ('W940040', 'Shed', 'L', 0, 0, 0, 0, 0, 0, 0, '19940000W940040  ', '940 '),
    ('W950013', '  alternate', 'C', 990.00, 0, 0, 0, 0, 0, 0, '00000000W950013  ', ' 00 ');
INSERT INTO history_adjustments (month_key, status, count, amount) VALUES ('9311', 'Y', 2, 500.50), ('937 ', 'N', 1, 10);
)sql";

// What later saves do: a line 0 moved to another month (its job's lines go
// with it), a status changed, a job removed, one added, a kept posting
// grown and one added, the last jobs of a month removed.
constexpr const char* kChanges[] = {
    "UPDATE job_lines SET month_key = '939 ', date_key = '19930920W940010  ' WHERE code = 'W940010'",
    "UPDATE job_lines SET status = 'Y' WHERE code = 'W940030'",
    "DELETE FROM job_lines WHERE job_number = 'W95001'",
    "INSERT INTO job_lines (code, description, status, bid, estimated_cost, billed, costs, payments, "
    "cost_to_complete, gross_profit, date_key, month_key) VALUES "
    "('W940050', 'Garage', 'C', 3000.00, 0, 0, 0, 0, 0, 0, '19930712W940050  ', '937 '), "
    "('W940051', '  doors', 'C', 400.00, 0, 0, 0, 0, 0, 0, '00000000W940051  ', ' 00 ')",
    "INSERT INTO history_adjustments (month_key, status, count, amount) VALUES ('9311', 'Y', 1, 99.50), "
    "('9312', 'P', 1, 1) ON CONFLICT (month_key, status) DO UPDATE SET count = history_adjustments.count + "
    "excluded.count, amount = history_adjustments.amount + excluded.amount",
    "DELETE FROM job_lines WHERE job_number IN ('W94002', 'W94003')",
};

// The history as the store reads it, month by month, the amounts exact.
std::string history_of(pgsql::Connection& db) {
    const pgsql::Result r = db.exec(
        "SELECT month_key, won_count, won_amount::numeric(19, 4), lost_count, lost_amount::numeric(19, 4), "
        "pending_count, pending_amount::numeric(19, 4), completed_count, completed_amount::numeric(19, 4) "
        "FROM history ORDER BY month_key");
    EXPECT_TRUE(r.ok()) << r.message();
    std::string out;
    for (int row = 0; row < r.rows(); ++row) {
        out += "[" + r.text(row, 0) + "]";
        for (int c = 1; c < 9; ++c) out += " " + r.text(row, c);
        out += "\n";
    }
    return out;
}

// The counts kept and the lines counted, "jobs/lines" each.
std::pair<std::string, std::string> counts_of(pgsql::Connection& db) {
    const pgsql::Result r = db.exec(
        "SELECT (SELECT jobs || '/' || lines FROM book_counts), count(*) FILTER (WHERE line = 0) || '/' || "
        "count(*) "
        "FROM job_lines");
    EXPECT_TRUE(r.ok()) << r.message();
    return r.ok() ? std::pair{r.text(0, 0), r.text(0, 1)} : std::pair<std::string, std::string>{};
}

// A new database holding the book in the schema of the version asked.
bool book_of_version(pgsql::Connection& db, int version) {
    if (!db.open(test_support::pg_server().new_database(), "test")) return false;
    EXPECT_EQ(data::bring_schema_up_to_date(db, version), "");
    const pgsql::Result loaded = db.run_script(kBook);
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    return loaded.ok();
}

TEST(PgHistoryTable, BroughtUpToDateAndKeptByEachChangeAsTheSumsOfTheLines) {
    LW_NEED_SERVER();
    pgsql::Connection summed;  // stays at the first schema: the history summed at each read
    pgsql::Connection kept;
    ASSERT_TRUE(book_of_version(summed, 1));
    ASSERT_TRUE(book_of_version(kept, 1));
    ASSERT_NE(history_of(summed), "");
    ASSERT_EQ(data::bring_schema_up_to_date(kept), "");
    EXPECT_EQ(history_of(kept), history_of(summed)) << "brought up to date";
    EXPECT_EQ(counts_of(kept).first, "4/7");
    for (const char* change : kChanges) {
        for (pgsql::Connection* db : {&summed, &kept}) {
            const pgsql::Result done = db->exec(change);
            ASSERT_TRUE(done.ok()) << done.message();
        }
        EXPECT_EQ(history_of(kept), history_of(summed)) << change;
        const auto [counts_kept, lines_counted] = counts_of(kept);
        EXPECT_EQ(counts_kept, lines_counted) << change;
    }
    // A month goes with its last posting, as from the sums.
    EXPECT_EQ(history_of(kept).find("[943 ]"), std::string::npos) << history_of(kept);
}

}  // namespace
