// The Preferences menu with the job book on a database: the dialog's
// changes are written to the database's configuration, the one every
// session works with, and a dialog left without them reads that record
// again; the directory's Config.KTB is not touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/config.h"
#include "data/pg_store.h"
#include "pgsql/connection.h"
#include "prefs/preferences_commands.h"
#include "shell/dispatch.h"
#include "shell/job_files_steps.h"
#include "shell/menus.h"
#include "shell/startup_steps.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

TEST(PreferencesOnTheDatabase, WrittenToTheDatabaseAndReadAgainFromIt) {
    if (!test_support::pg_server().running()) GTEST_SKIP() << test_support::pg_server().not_running_reason();
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
    hl::reset();
    fill_colour_table(colour_table);
    hl::set_date(3, 15, 1994);
    data::reset_config();
    shell::reset_command_table();
    shell::data_steps() = shell::job_data_steps();
    shell::command_table() = prefs::menu_commands();
    const std::string book = test_support::pg_server().new_database();
    ASSERT_TRUE(data::open_pg_store(book).ok);
    static_cast<void>(data::load_config(""));  // the defaults, into the database
    pgsql::Connection other;
    ASSERT_TRUE(other.open(book, "other"));

    // Fiscal Year: April, fiscal year 1995, letter B, F1.
    hl::push_keys("04");
    hl::push_key(kEnter);
    hl::push_keys("1995");
    hl::push_key(kEnter);
    hl::push_keys("b");
    hl::push_key(kF1);
    shell::dispatch(shell::kPreferencesMenu, 1);
    EXPECT_EQ(hl::pending_events(), 0u);
    const pgsql::Result row = other.exec("SELECT first_month, fiscal_offset, job_letter FROM configuration");
    ASSERT_EQ(row.rows(), 1) << row.message();
    EXPECT_EQ(row.text(0, 0), "4");
    EXPECT_EQ(row.text(0, 1), "1");
    EXPECT_EQ(row.text(0, 2), "B");

    // Another session sets the year to start in September; this one opens
    // the dialog and leaves it with Esc: the record is read again, the
    // database's as it is now.
    ASSERT_TRUE(other.exec("UPDATE configuration SET first_month = 9, fiscal_offset = 0").ok());
    hl::push_key(kEsc);
    shell::dispatch(shell::kPreferencesMenu, 1);
    EXPECT_EQ(data::program_config.first_month, 9);
    EXPECT_EQ(data::program_config.job_letter, "B");
    EXPECT_FALSE(std::filesystem::exists(dir / "Config.KTB"));

    data::close_pg_store();
    shell::reset_data_steps();
    shell::reset_command_table();
    data::reset_config();
}

}  // namespace
