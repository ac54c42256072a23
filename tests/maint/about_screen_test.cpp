// Help / About on the headless screen: the memory line from /proc files the
// test writes, the data and program paths with the root warning, the disk
// figures of the data drive, and the Ok button that ends it.
#include <gtest/gtest.h>

#include <optional>

#include <cstdint>
#include <filesystem>
#include <string>

#include "../ui/widgets/dialog_screen.h"
#include "base/status.h"
#include "base/text.h"
#include "maint/maint_commands.h"
#include "os/drives.h"
#include "os/memory_figures.h"
#include "os/program_path.h"
#include "shell/dispatch.h"
#include "shell/menus.h"
#include "support/machine_figures.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using base::Status;
using dialog_test::row_text;
using test_support::write_file;

constexpr int kAboutItem = 3;

// The figures the disk-space source gives for every drive.
struct Disk {
    Status status = Status::kOk;
    std::uint64_t total = 0;
    std::uint64_t free = 0;
};
class About : public ::testing::Test {
protected:
    test_support::TempDir tmp;
    test_support::FakeProc proc{tmp / "proc"};
    std::optional<test_support::FixedDiskSpace> disk;
    void SetUp() override {
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        os::reset_drive_table();
        // D: is the test's directory, so the data can sit at a drive's root.
        os::drive_table().drives['D' - 'A'] = os::Drive{fs::canonical(tmp.path()).string(), false};
        fs::create_directories(tmp / "JOBS");
        write_proc(
            "MemFree: 12 kB\nMemAvailable: 64 kB\nSwapFree: 9 kB\nCommitLimit: 600 kB\nCommitted_AS: 0 kB\n",
            "VmStk: 4 kB\n", 10240);
        use_disk({.total = 4'000'000, .free = 1'000'000});
        os::set_program_path((tmp / "prog" / "ledgerwick").string());
        shell::command_table() = maint::menu_commands();
    }
    void TearDown() override {
        shell::reset_command_table();
        os::set_program_path("");
        os::reset_drive_table();
    }
    void write_proc(const std::string& meminfo, const std::string& status, std::uint64_t stack_limit) {
        proc.write("meminfo", meminfo);
        proc.write("self/status", status);
        proc.write("self/limits",
                   "Max stack size            " + std::to_string(stack_limit) + "              unlimited\n");
    }
    void use_disk(const Disk& d) {
        disk.reset();
        disk.emplace(d.total, d.free, d.status);
    }
    // Help / About up to its Ok button, which waits.
    static void show() { EXPECT_THROW(shell::dispatch(shell::kHelpMenu, kAboutItem), hl::ScriptExhausted); }
};

TEST_F(About, ShowsTheWindowAndItsFigures) {
    test_support::ChangeDir cd(tmp / "JOBS");
    show();
    EXPECT_EQ(row_text(4, 5, 20), "╔═╡About KTB╞═══");
    EXPECT_EQ(row_text(22, 5, 6), "╚═");
    EXPECT_EQ(row_text(10, 7, 73), "Free RAM ► Common 12k │ Temp  9k │ Far 64k │ Stack 6k │ DOS  600k  ");
    EXPECT_EQ(base::trim_field(row_text(12, 7, 74)), "Data path D:\\JOBS");
    std::string program_dir = "C:";
    for (char c : fs::canonical(tmp.path()).string() + "/PROG/")
        program_dir += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(base::trim_field(row_text(13, 7, 74)), "EXE path  " + program_dir);
    EXPECT_EQ(row_text(21, 37, 42), "« Ok »");
    EXPECT_EQ(hl::attr_at(10, 7), platform::colour_table[0][4]);
}

// Figures too wide for their fields in kilobytes step up to the unit that
// fits, so the line keeps its columns.
TEST_F(About, LargeMemoryFiguresKeepTheLineInItsColumns) {
    write_proc(
        "MemFree: 19957296 kB\nMemAvailable: 157286400 kB\nSwapFree: 0 kB\n"
        "CommitLimit: 12340348 kB\nCommitted_AS: 372280 kB\n",
        "VmStk: 132 kB\n", 8388608);
    show();
    EXPECT_EQ(row_text(10, 7, 74), "Free RAM ► Common 19G │ Temp  0k │ Far 150G │ Stack 8M │ DOS   11G  ");
}

TEST_F(About, TheRootOfADriveIsWarnedAbout) {
    struct Case {
        fs::path dir;
        std::string shown;
        bool warned;
    };
    const Case cases[] = {{"/", "C:\\", true}, {tmp.path(), "D:\\", true}, {tmp / "JOBS", "D:\\JOBS", false}};
    for (const Case& c : cases) {
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        test_support::ChangeDir cd(c.dir);
        show();
        EXPECT_EQ(row_text(12, 7, 26).substr(0, 10 + c.shown.size()), "Data path " + c.shown) << c.shown;
        if (c.warned) {
            EXPECT_EQ(dialog_test::text_at(12, 27, "◄══ best not to use root - see KTB.TXT"),
                      "◄══ best not to use root - see KTB.TXT");
            EXPECT_EQ(hl::attr_at(12, 27), platform::colour_table[0][5]);
            EXPECT_NE(platform::colour_table[0][5], platform::colour_table[0][4]);
        } else {
            EXPECT_EQ(base::trim_field(row_text(12, 27, 74)), "") << c.shown;
        }
    }
}

// A current directory removed under the program is said, and no drive is
// guessed for the disk figures.
TEST_F(About, AGoneDataDirectoryIsSaid) {
    fs::create_directories(tmp / "gone");
    test_support::ChangeDir cd(tmp / "gone");
    fs::remove(tmp / "gone");
    show();
    EXPECT_EQ(base::trim_field(row_text(12, 7, 74)),
              "Data path cannot be read: the current directory is gone");
    EXPECT_EQ(base::trim_field(row_text(14, 7, 74)), "");
}

TEST_F(About, DiskFiguresOfTheDataDrive) {
    struct Case {
        Disk disk;
        std::string shown;
    };
    const Case cases[] = {
        {{.total = 4'000'000, .free = 1'000'000}, "   1,000,000 free of    4,000,000 total ( 75% used)"},
        {{.total = 3'000'000, .free = 1'000'000}, "   1,000,000 free of    3,000,000 total ( 67% used)"},
        {{.total = 0, .free = 0}, "           0 free of            0 total (  0% used)"},
        {{.total = 4'000'000, .free = 4'000'000}, "   4,000,000 free of    4,000,000 total (  0% used)"},
        // Beyond the twelve places of the fields both widen alike.
        {{.total = 1'006'904'053'760, .free = 494'384'795'648},
         "  494,384,795,648 free of 1,006,904,053,760 total ( 51% used)"},
        {{.status = Status::kNotReady}, "The free space of drive D: cannot be read (error 21)."},
    };
    test_support::ChangeDir cd(tmp / "JOBS");
    for (const Case& c : cases) {
        hl::reset();
        use_disk(c.disk);
        show();
        const std::string row = row_text(14, 9, 74);
        EXPECT_EQ(row, c.shown + std::string(66 - c.shown.size(), ' '));
    }
}

// Enter, O or Esc on the Ok button ends the command, and the screen comes back.
TEST_F(About, OkEndsItAndTheScreenComesBack) {
    test_support::ChangeDir cd(tmp / "JOBS");
    for (int key : {platform::kEnter, static_cast<int>('o'), platform::kEsc}) {
        hl::reset();
        dialog_test::fill_pattern();
        const std::string before = hl::screen_text();
        hl::push_key(key);
        shell::dispatch(shell::kHelpMenu, kAboutItem);
        EXPECT_EQ(hl::screen_text(), before) << key;
        EXPECT_EQ(hl::pending_events(), 0u);
    }
}

}  // namespace
