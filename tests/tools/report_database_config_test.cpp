// lwtool report on the database takes the database's configuration (the
// fiscal year's first month, ...), the one every session works with, not
// the Config.KTB of the directory named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/config_record.h"
#include "pgsql/connection.h"
#include "support/pg_server.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::run_command;
using test_support::shell_quote;

const std::string kLwtool = std::string(LW_BINARY_DIR) + "/app/lwtool";

test_support::CommandRun lwtool(const std::string& args) {
    return run_command(kLwtool + " " + args + " 2>&1");
}

TEST(ReportOnTheDatabase, TakesTheDatabasesConfiguration) {
    if (!test_support::pg_server().running()) GTEST_SKIP() << test_support::pg_server().not_running_reason();
    test_support::TempDir dir;
    const std::string src = (dir / "src").string();
    ASSERT_EQ(lwtool("sample " + shell_quote(src) + " 400 3").status, 0);
    const std::string book = test_support::pg_server().new_database();
    ASSERT_EQ(lwtool("migrate " + shell_quote(src) + " --to " + shell_quote(book)).status, 0);
    const std::string run = " --fiscal-year 2026 --date 08/15/2026 --out -";
    // The first run on the database takes the directory's configuration in.
    const auto first =
        lwtool("report bidsheet " + shell_quote(src) + run + " --database " + shell_quote(book));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.output, lwtool("report bidsheet " + shell_quote(src) + run).output);

    // The office's fiscal year starts in July now: the database says so,
    // the directory's file does not.
    pgsql::Connection c;
    ASSERT_TRUE(c.open(book, "test"));
    ASSERT_TRUE(c.exec("UPDATE configuration SET first_month = 7").ok());
    const std::string july = (dir / "july").string();
    fs::copy(src, july);
    data::ConfigRecord from_july;
    from_july.first_month = 7;
    test_support::write_file(dir / "july" / "Config.KTB", data::encode_config(from_july));
    const auto on_database =
        lwtool("report bidsheet " + shell_quote(src) + run + " --database " + shell_quote(book));
    const auto in_july = lwtool("report bidsheet " + shell_quote(july) + run);
    ASSERT_EQ(on_database.status, 0) << on_database.output;
    EXPECT_EQ(on_database.output, in_july.output);
    EXPECT_NE(on_database.output, first.output);
}

}  // namespace
