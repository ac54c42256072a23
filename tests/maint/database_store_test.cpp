// The Help commands with the job book on a PostgreSQL server: About names
// the database without its password.
#include <gtest/gtest.h>

#include <string>

#include "../ui/widgets/dialog_screen.h"
#include "base/text.h"
#include "data/job_store.h"
#include "data/pg_store.h"
#include "maint/maint_commands.h"
#include "shell/dispatch.h"
#include "shell/menus.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/shared_state.h"

namespace {

namespace hl = platform::headless;

constexpr const char* kPassword = "Pl41n-s1ght";

class OnTheDatabase : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
    std::string book;
    void SetUp() override {
        if (!test_support::pg_server().running()) GTEST_SKIP() << test_support::pg_server().not_running_reason();
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        shell::command_table() = maint::menu_commands();
        // The role is trusted: the password is there only to be kept out of sight.
        book = test_support::pg_server().new_database() + " password=" + kPassword;
        const data::PgOpenResult opened = data::open_pg_store(book);
        ASSERT_TRUE(opened.ok) << opened.message;
    }
    void TearDown() override {
        data::close_pg_store();
        shell::reset_command_table();
    }
};

TEST_F(OnTheDatabase, AboutNamesTheDatabaseWithoutItsPassword) {
    EXPECT_THROW(shell::dispatch(shell::kHelpMenu, 3), hl::ScriptExhausted);
    const std::string line = base::trim_field(dialog_test::row_text(16, 7, 74));
    EXPECT_EQ(line.rfind("Database  user=lw dbname=book1 host=", 0), 0u) << line;
    EXPECT_EQ(hl::screen_text().find(kPassword), std::string::npos) << hl::screen_text();
}

}  // namespace
