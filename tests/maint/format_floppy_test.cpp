// File / Format floppies on the headless screen: the companion formatter
// along PATH and its memory threshold, the drive choice, the settings'
// formatter command (mtools on an image file), and what is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../ui/widgets/dialog_screen.h"
#include "base/text.h"
#include "data/settings.h"
#include "maint/format_floppy.h"
#include "maint/maint_commands.h"
#include "os/memory_figures.h"
#include "shell/dispatch.h"
#include "shell/menus.h"
#include "support/machine_figures.h"
#include "support/run_command.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using dialog_test::row_text;
using test_support::read_file;
using test_support::write_file;

constexpr int kFormatItem = 3;

class Format : public ::testing::Test {
protected:
    test_support::TempDir tmp;
    test_support::ChangeDir cd{tmp.path()};
    ScopedEnv path{"PATH", (tmp.str() + "/bin:/usr/bin:/bin").c_str()};
    test_support::FakeProc proc{tmp / "proc"};

    void SetUp() override {
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        data::reset_settings();
        fs::create_directories(tmp / "bin");
        proc.set_free_memory_kb(1'000'000);
        map_floppies({tmp / "A"});
        // A formatter that writes down the arguments it was given.
        write_program("record-format", "printf '%s\\n' \"$@\" > " + (tmp / "formatter.args").string());
        data::settings().formatter = {(tmp / "bin" / "record-format").string(), "{drive}"};
        shell::command_table() = maint::menu_commands();
    }
    void TearDown() override {
        shell::reset_command_table();
        data::reset_settings();
    }

    void map_floppies(const std::vector<fs::path>& dirs) {
        for (std::size_t i = 0; i < data::settings().floppy.size(); ++i)
            data::settings().floppy[i] = {i < dirs.size() ? dirs[i].string() : std::string(), false};
        data::apply_drive_settings(data::settings());
    }
    void write_program(const std::string& name, const std::string& body) {
        const fs::path p = tmp / "bin" / name;
        write_file(p, "#!/bin/sh\n" + body + "\n");
        fs::permissions(p, fs::perms::owner_all);
    }
    // The companion formatter, found along PATH in any case.
    void add_companion() { write_program("Dkp.exe", "echo \"$#\" > " + (tmp / "companion.ran").string()); }

    static void run_format() { shell::dispatch(shell::kFileMenu, kFormatItem); }
    // Yes to the question before the formatter runs, Enter on the note after.
    static void agree_and_close_note() {
        hl::push_keys("Y");
        hl::push_key(platform::kEnter);
    }
    // The command up to the note it waits on; the note's lines joined.
    static std::string run_to_note() {
        EXPECT_THROW(run_format(), hl::ScriptExhausted);
        std::string text;
        for (int row = 13; row <= 22; ++row) {
            const std::string line = base::trim_field(row_text(row, 16, 63));
            if (line.starts_with("─") || line.starts_with("═")) break;  // the box's bottom or button rule
            if (!line.empty()) text += (text.empty() ? "" : " ") + line;
        }
        return text;
    }
    std::string formatter_args() const {
        return fs::exists(tmp / "formatter.args") ? read_file(tmp / "formatter.args") : "(not run)";
    }
    std::string companion_args() const {
        return fs::exists(tmp / "companion.ran") ? read_file(tmp / "companion.ran") : "(not run)";
    }
};

// The companion runs, without arguments, only with more than 150,000 bytes
// free; otherwise the drive's formatter command runs.
TEST_F(Format, CompanionOrDriveChoiceByFreeMemory) {
    struct Case {
        bool companion;
        std::uint64_t free_kb;
        std::string companion_args;
        std::string formatter_args;
    };
    const Case cases[] = {
        {true, 147, "0\n", "(not run)"},   // 150,528 bytes
        {true, 146, "(not run)", "A:\n"},  // 149,504 bytes
        {false, 1'000'000, "(not run)", "A:\n"},
    };
    for (const Case& c : cases) {
        fs::remove(tmp / "bin" / "Dkp.exe");
        fs::remove(tmp / "companion.ran");
        fs::remove(tmp / "formatter.args");
        if (c.companion) add_companion();
        proc.set_free_memory_kb(c.free_kb);
        if (c.formatter_args != "(not run)") agree_and_close_note();
        run_format();
        EXPECT_EQ(companion_args(), c.companion_args) << c.free_kb;
        EXPECT_EQ(formatter_args(), c.formatter_args) << c.free_kb;
    }
}

// While the drive is chosen the instruction stays up; Esc runs nothing and
// gives the screen back.
TEST_F(Format, EscInTheDriveChoiceRunsNothing) {
    map_floppies({tmp / "A", tmp / "B"});
    dialog_test::fill_pattern();
    const std::string before = hl::screen_text();
    hl::push_key(platform::kEsc);
    run_format();
    bool seen = false;
    for (const hl::Frame& f : hl::frames()) {
        std::string text;
        for (int row = 1; row <= platform::kRows; ++row) text += f.line(row) + "\n";
        if (text.find("Which disk drive?") != std::string::npos &&
            text.find("Drive B:") != std::string::npos &&
            text.find("Choose the floppy disk drive") != std::string::npos &&
            text.find("«Esc»") != std::string::npos)
            seen = true;
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(formatter_args(), "(not run)");
    EXPECT_EQ(hl::suspends(), 0);
    EXPECT_EQ(hl::screen_text(), before);
}

// The formatter has the terminal, on a cleared screen with the key bar.
TEST_F(Format, TheFormatterRunsOnAClearedScreen) {
    map_floppies({tmp / "A", tmp / "B"});
    hl::push_key(platform::kDown);
    hl::push_key(platform::kEnter);
    agree_and_close_note();
    // Straight to the command, so that the screen it leaves can be read.
    maint::run_format_floppies();
    EXPECT_EQ(formatter_args(), "B:\n");
    EXPECT_EQ(hl::suspends(), 1);
    EXPECT_EQ(hl::resumes(), hl::suspends());
    EXPECT_EQ(base::trim_field(hl::screen_line(1)), "");
    EXPECT_EQ(hl::attr_at(1, 1), 0x07);
    EXPECT_EQ(base::trim_field(hl::screen_line(10)), "");
    EXPECT_EQ(hl::attr_at(10, 40), 0x07);
    // The key bar "F^": Enter continues.
    EXPECT_EQ(base::trim_field(hl::screen_line(23)), "◄──┘Enter");
    EXPECT_EQ(base::trim_field(hl::screen_line(24)), "Continue");
}

// A real format of an image file through the settings: mtools' mformat.
TEST_F(Format, FormatsAnImageFile) {
    if (!test_support::have_program("mformat") || !test_support::have_program("minfo"))
        GTEST_SKIP() << "mtools (mformat, minfo) is not installed: scripts/setup.sh installs it";
    ScopedEnv home("HOME", tmp.str().c_str());  // no ~/.mtoolsrc of the user's
    ScopedEnv rc("MTOOLSRC", nullptr);
    const std::string image = (tmp / "floppy.img").string();
    write_file(image, std::string(1'474'560, '\0'));
    const std::string info = "minfo -i " + test_support::shell_quote(image) + " ::";
    ASSERT_NE(test_support::run_command(info).status, 0);  // not a file system yet
    data::settings().formatter = {"mformat", "-f", "1440", "-v", "BACKUP", "-i", image, "::"};
    agree_and_close_note();
    run_format();
    EXPECT_EQ(hl::suspends(), 1);
    EXPECT_EQ(test_support::run_command(info).status, 0);
    const test_support::CommandRun dir =
        test_support::run_command("mdir -i " + test_support::shell_quote(image) + " ::");
    EXPECT_EQ(dir.status, 0) << dir.output;
    EXPECT_NE(dir.output.find("BACKUP"), std::string::npos) << dir.output;
    EXPECT_NE(dir.output.find("1 457 664 bytes free"), std::string::npos) << dir.output;
}

// Configured words and the drive's directory reach the formatter as they
// are, one argument each: nothing is read by a shell.
TEST_F(Format, NoNameReachesAShell) {
    const fs::path odd_drive = tmp / "A $(touch z);touch w";
    fs::create_directories(odd_drive);
    map_floppies({odd_drive});
    data::settings().formatter = {
        (tmp / "bin" / "record-format").string(), "$(touch x)", "a;touch y", "`id`", "{dir}", "{drive}"};
    agree_and_close_note();
    run_format();
    EXPECT_EQ(formatter_args(), "$(touch x)\na;touch y\n`id`\n" + odd_drive.string() + "\nA:\n");
    for (const char* made : {"x", "y", "z", "w"}) EXPECT_FALSE(fs::exists(tmp / made)) << made;
}

TEST_F(Format, WhatGoesWrongIsSaid) {
    struct Case {
        std::vector<std::string> formatter;
        std::string note;
    };
    write_program("fails", "exit 3");
    write_program("not-executable", "exit 0");
    fs::permissions(tmp / "bin" / "not-executable", fs::perms::owner_read | fs::perms::owner_write);
    const Case cases[] = {
        {{},
         "No formatter is set up for drive A:. Name its command as formatter in ledgerwick.ini, for "
         "example: formatter = mformat -i /home/ann/floppy.img ::"},
        {{"fails"}, "The formatter fails ended with exit code 3: the disk may not be formatted."},
        {{"no-such-formatter"}, "The formatter no-such-formatter was not found."},
        {{(tmp / "bin" / "not-executable").string()},
         "The formatter " + (tmp / "bin" / "not-executable").string() + " could not be started (error 5)."},
    };
    for (const Case& c : cases) {
        hl::reset();
        data::settings().formatter = c.formatter;
        if (!c.formatter.empty()) hl::push_keys("Y");
        EXPECT_EQ(run_to_note(), c.note);
        EXPECT_EQ(hl::suspends(), c.formatter.empty() ? 0 : 1);
    }
}

// The formatter erases the disk without asking, so the program asks first:
// No runs nothing; after Yes a note says how it went.
TEST_F(Format, AsksBeforeTheFormatterRunsAndSaysHowItWent) {
    struct Case {
        const char* answer;
        std::string formatter_args;
        const char* after;  // the note, "" for none
    } cases[] = {
        {"N", "(not run)", ""},
        {"Y", "A:\n", "The disk in A: has been formatted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        hl::reset();
        fs::remove(tmp / "formatter.args");
        hl::push_keys(c.answer);
        if (*c.after == '\0') {
            run_format();
        } else {
            EXPECT_EQ(run_to_note(), c.after);
        }
        bool asked = false;
        for (const hl::Frame& f : hl::frames()) {
            std::string text;
            for (int row = 1; row <= platform::kRows; ++row) text += base::trim_field(f.line(row)) + " ";
            if (text.find("All data on the disk in A: will be") != std::string::npos &&
                text.find("erased. Format it?") != std::string::npos && text.find("Yes") != std::string::npos)
                asked = true;
        }
        EXPECT_TRUE(asked);
        EXPECT_EQ(formatter_args(), c.formatter_args);
        EXPECT_EQ(hl::suspends(), *c.after == '\0' ? 0 : 1);
    }
}

}  // namespace
