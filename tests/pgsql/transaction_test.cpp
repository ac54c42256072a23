// A transaction on the server commits only what every statement in it did:
// one that a failed statement ended is not reported committed, and is
// rolled back so that the connection goes on.
#include <gtest/gtest.h>

#include "pgsql/connection.h"
#include "support/pg_server.h"

namespace {

TEST(Transaction, OneAFailedStatementEndedIsNotCommitted) {
    test_support::PgServer& server = test_support::pg_server();
    if (!server.running()) GTEST_SKIP() << server.not_running_reason();
    pgsql::Connection db;
    ASSERT_TRUE(db.open(server.new_database(), "test")) << db.message();
    ASSERT_TRUE(db.exec("CREATE TABLE lines (code text PRIMARY KEY)").ok());
    struct Case {
        const char* name;
        const char* second;  // the statement after a good INSERT
        bool committed;
        long long rows_after;
    };
    const Case cases[] = {
        {"every statement done", "INSERT INTO lines VALUES ('W950020')", true, 2},
        {"a duplicate key ended it", "INSERT INTO lines VALUES ('W950010')", false, 0},
        {"a statement the server refuses", "INSERT INTO no_such_table VALUES (1)", false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db.exec("DELETE FROM lines").ok()) << c.name;
        {
            pgsql::Transaction t(db);
            ASSERT_TRUE(t.begun()) << c.name;
            ASSERT_TRUE(db.exec("INSERT INTO lines VALUES ('W950010')").ok()) << c.name;
            EXPECT_EQ(db.exec(c.second).ok(), c.committed) << c.name;
            EXPECT_EQ(t.commit(), c.committed) << c.name;
        }
        EXPECT_FALSE(db.in_failed_transaction()) << c.name;
        EXPECT_EQ(db.exec("SELECT count(*) FROM lines").number(0, 0), c.rows_after) << c.name;
    }
}

}  // namespace
