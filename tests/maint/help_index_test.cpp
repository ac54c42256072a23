/*
 * Checks the help index at three points: the menu item that starts it, the help file it reads, and
 * the viewer on the screen. The menu test and the viewer test change process-wide state, the
 * command table and the program directory, and put it back at their end. The help file test
 * changes nothing and parses the text directly.
 */
#include "maint/help_index.h"
#include "maint/maint_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "os/directories.h"
#include "os/drives.h"
#include "shell/main_loop.h"
#include "shell/menus.h"
#include "shell/program_state.h"
#include "support/temp_dir.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/widgets/help_file.h"

namespace {

namespace hl = platform::headless;
namespace fs = std::filesystem;

// LW_SOURCE_DIR has to be defined by the build; the help files are read from the source tree.
const fs::path kShare = fs::path(LW_SOURCE_DIR) / "share";

TEST(HelpIndex, TheHelpMenusIndexIsEnabledOnceItHasItsCommand) {
    shell::reset_command_table();
    widgets::MenuTables defined;
    shell::read_menu_definitions(defined);
    // The definitions stay untouched in defined, so the second call can enable the item again
    // after the first has set its flag to 0 in tables.
    widgets::MenuTables tables = defined;
    shell::set_enabled_flags(tables, defined);
    EXPECT_EQ(tables.enabled[shell::kHelpMenu][1], 0);
    shell::command_table() = maint::menu_commands();
    shell::set_enabled_flags(tables, defined);
    EXPECT_EQ(tables.enabled[shell::kHelpMenu][1], 1);
    EXPECT_EQ(tables.texts[shell::kHelpMenu][1], "Index");
    shell::reset_command_table();
}

TEST(HelpIndex, TheProgramsHelpFileHoldsEveryTopicTheProgramAsksFor) {
    const std::string text = test_support::read_file(kShare / "LEDGERWICK.HLP");
    const auto topics = widgets::index_help_file(text);
    EXPECT_LE(topics.size(), widgets::kMaxHelpTopics);
    for (const char* key : {"Pref_FY", "Pref_Ops", "Pref_Backup", "Pref_Country", "Pref_DirFmt",
                            "Pref_ErrSnd", "Pref_LPP", "Pref_Ptr"}) {
        const int topic = widgets::find_help_topic(topics, key);
        // Fatal, because the result is used as an index next. The key is then compared as well,
        // since the same lookup also accepts titles.
        ASSERT_GE(topic, 0) << key;
        EXPECT_EQ(topics[static_cast<std::size_t>(topic)].key, key);
    }
    for (const char* title :
         {"Job numbers", "Status letters", "Job General Information", "Job Costs & Estimates",
          "Daily Activity", "Job Status", "Summarized Monthly Bid Sheet", "Work On-hand/Completed",
          "Back-up data", "Restore data", "The settings file"})
        EXPECT_GE(widgets::find_help_topic(topics, title), 0) << title;
    for (const widgets::HelpTopic& t : topics) {
        EXPECT_FALSE(widgets::help_text(text, t.position).empty()) << t.title;
        // The index comes from the element's address, so t must remain a reference into topics.
        EXPECT_LE(widgets::help_heading(topics, static_cast<std::size_t>(&t - topics.data())).size(), 55u)
            << t.title;
    }
    // Lines end in CR LF, as the format has it.
    EXPECT_EQ(text.find("\r\n") + 1, text.find('\n'));
    EXPECT_TRUE(fs::is_regular_file(kShare / "KTB.TXT"));
}

TEST(HelpIndex, RunsTheViewerOnTheProgramDirectory) {
    hl::reset();
    os::reset_drive_table();
    // canonical gives an absolute path and throws if the directory does not exist. No key is
    // queued, so the viewer stops at its first wait with the index still on the screen.
    shell::program_dir = os::dos_directory_of(fs::canonical(kShare).string()) + "\\";
    EXPECT_THROW(maint::run_help_index(), hl::ScriptExhausted);
    EXPECT_NE(hl::screen_text().find("Help Index"), std::string::npos);
    EXPECT_NE(hl::screen_text().find("Job numbers"), std::string::npos);
    shell::reset_program_state();
}

}  // namespace
