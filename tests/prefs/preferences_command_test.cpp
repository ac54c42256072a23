// The Preferences menu's Fiscal Year command as the menu loop runs it: the
// key that ends the dialog keeps the changes in Config.KTB or throws them away.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/config.h"
#include "prefs/preferences_commands.h"
#include "shell/dispatch.h"
#include "shell/job_files_steps.h"
#include "shell/main_loop.h"
#include "shell/menus.h"
#include "shell/startup_steps.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"

namespace {

using namespace platform;
namespace hl = platform::headless;
using test_support::read_file;

// Commands run here through shell::dispatch with the real command table, in a temporary directory
// that holds its own Config.KTB. A script of keys is queued first, dispatch then runs the dialog
// and what follows it, and the result is judged in two places: the file on disk and the
// configuration in memory.
class PreferencesCommand : public ::testing::Test {
protected:
    test_support::TempDir dir;
    // Must stay below dir: members are built in order of declaration and this one reads
    // dir.path(). They are destroyed in reverse, so the change of directory ends before the
    // directory object does.
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        hl::reset();
        fill_colour_table(colour_table);
        // A fixed date is needed because the current fiscal year, expected as 1994 below, depends
        // on it.
        hl::set_date(3, 15, 1994);
        data::reset_config();
        shell::reset_command_table();
        shell::data_steps() = shell::job_data_steps();
        shell::command_table() = prefs::menu_commands();
        EXPECT_TRUE(data::load_config("").empty());  // a new Config.KTB with the defaults
        // Taken after load_config has created the file, as the reference for endings that must
        // leave it byte for byte the same.
        on_disk = read_file(dir / "Config.KTB");
    }
    // These tables and the configuration belong to the whole process, so they are put back for the
    // tests that run afterwards.
    void TearDown() override {
        shell::reset_data_steps();
        shell::reset_command_table();
        data::reset_config();
    }
    // Decodes the file rather than looking at program_config, so it shows what was really written.
    // Being static it cannot use dir, and relies on cd having made that the current directory.
    static data::ConfigRecord saved() {
        return data::decode_config(read_file(std::filesystem::current_path() / "Config.KTB"));
    }

    std::string on_disk;
};

TEST_F(PreferencesCommand, AcceptWritesConfigKtb) {
    const Screen before = video();
    hl::push_keys("04");
    hl::push_key(kEnter);
    hl::push_keys("1995");
    hl::push_key(kEnter);
    hl::push_keys("b");
    hl::push_key(kF1);
    shell::dispatch(shell::kPreferencesMenu, 1);
    EXPECT_EQ(hl::pending_events(), 0u);
    EXPECT_EQ(video(), before) << "the screen is put back";
    const data::ConfigRecord c = saved();
    EXPECT_EQ(c.first_month, 4);
    // With April as the first month, fiscal year 1995 begins in April 1994, one calendar year
    // ahead of its number, so the offset is 1995 - 1994 = 1.
    EXPECT_EQ(c.fiscal_offset, 1);
    EXPECT_EQ(c.job_letter, "B");
    EXPECT_EQ(data::current_fiscal_year, 1994) << "March 1994, before the fiscal year 1995 begins in April";
}

TEST_F(PreferencesCommand, EveryOtherEndingReloadsConfigKtb) {
    struct Case {
        const char* what;
        std::vector<int> last_keys;  // from the letter field on
    };
    // The two Tabs of the last case lead from the letter field over Ok to Cancel. Month and year
    // have been changed by then, so each ending is followed by the question, which 'y' answers.
    const Case cases[] = {
        {"Esc, abandoned", {kEsc, 'y'}},
        {"F2, abandoned", {kF2, 'y'}},
        {"Cancel", {kTab, kTab, kEnter, 'y'}},
    };
    for (const Case& c : cases) {
        SetUp();
        // A marker that survives unless the reload also reads the printer definitions again.
        data::active_printer.name = "left from before";
        hl::push_keys("04");
        hl::push_key(kEnter);
        hl::push_keys("1995");
        hl::push_key(kEnter);
        for (int k : c.last_keys) hl::push_key(k);
        shell::dispatch(shell::kPreferencesMenu, 1);
        EXPECT_EQ(hl::pending_events(), 0u) << c.what;
        EXPECT_EQ(read_file(dir / "Config.KTB"), on_disk) << c.what;
        EXPECT_EQ(data::program_config.first_month, 1) << c.what;
        EXPECT_EQ(data::program_config.fiscal_offset, 0) << c.what;
        EXPECT_EQ(data::current_fiscal_year, 1994) << c.what;
        EXPECT_EQ(data::active_printer.name, "") << c.what << ": the printer definitions are read again";
    }
}

TEST_F(PreferencesCommand, EveryPreferencesItemIsEnabled) {
    widgets::MenuTables defined, t;
    shell::read_menu_definitions(defined);
    // The flags are worked out on a copy, so the definitions passed as the second argument stay as
    // they were read.
    t = defined;
    shell::set_enabled_flags(t, defined);
    EXPECT_EQ(t.enabled[shell::kPreferencesMenu][1], 1);
    EXPECT_EQ(t.enabled[shell::kPreferencesMenu][2], 1);
    EXPECT_EQ(t.enabled[shell::kPreferencesMenu][3], 1);
}

TEST_F(PreferencesCommand, OperatingChoicesKeptOnF1Only) {
    struct Case {
        const char* what;
        std::vector<int> last_keys;  // after "Description followed by name" is chosen
        std::int16_t directory_display;
    };
    const Case cases[] = {
        {"F1", {kF1}, 1},
        {"Esc, abandoned", {kEsc, 'y'}, 0},
        {"Cancel", {kTab, kTab, kTab, kEnter, 'y'}, 0},
    };
    for (const Case& c : cases) {
        // The F1 case leaves a file with directory display 1. SetUp would load it for the next
        // case, whose list would then open one entry further on and whose expected 0 would not
        // hold.
        std::filesystem::remove(dir / "Config.KTB");  // a new one, with the defaults
        SetUp();
        data::ConfigRecord expected = data::program_config;
        expected.directory_display = c.directory_display;
        // Two Tabs reach the directory display, whose list opens at the default 0, and Down moves
        // to the entry stored as 1. The focus remains there, so Cancel is three more Tabs away.
        for (int k : {kTab, kTab, kF3, kDown, kEnter}) hl::push_key(k);
        for (int k : c.last_keys) hl::push_key(k);
        shell::dispatch(shell::kPreferencesMenu, 2);
        EXPECT_EQ(hl::pending_events(), 0u) << c.what;
        EXPECT_EQ(data::program_config.directory_display, c.directory_display) << c.what;
        const std::string file = read_file(dir / "Config.KTB");
        // An assertion that stops the test, because the next check indexes byte 221 of the file.
        ASSERT_EQ(file.size(), data::kConfigRecordSize) << c.what;
        EXPECT_EQ(file[221], static_cast<char>(c.directory_display)) << c.what << ": offset 221";
        if (c.directory_display == 0) {
            EXPECT_EQ(file, on_disk) << c.what << ": Config.KTB is not written";
        } else {
            EXPECT_EQ(file, data::encode_config(expected)) << c.what << ": nothing else changes";
        }
    }
}

}  // namespace
