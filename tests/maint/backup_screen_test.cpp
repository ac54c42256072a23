// File / Back-up data on the headless screen: the window's figures, the
// pattern and no-files ends, Esc during a plain copy, a target on C:, a
// target that fills up, and a target whose name a shell would interpret.
#include "maint/backup_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/logged_program.h"
#include "support/run_command.h"
#include "support/small_fs.h"
#include "transfer_fixture.h"
#include "ui/platform/screen.h"

namespace {

using namespace transfer_test;
using Argv = std::vector<std::string>;

std::string dots(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "·";
    return out;
}

class BackupScreen : public TransferTest {
protected:
    // Files of the given size, named A.KTB, B.KTB, ... in the data directory.
    void write_files(int count, std::size_t size) const {
        for (int i = 0; i < count; ++i) {
            std::string bytes(size, static_cast<char>('a' + i));
            bytes[size / 2] = '\n';
            test_support::write_file(data / (std::string(1, static_cast<char>('A' + i)) + ".KTB"), bytes);
        }
    }
    static TransferResult back_up(std::int16_t method, const maint::TransferOptions& options = {}) {
        return run([&] { return maint::back_up(method, options); });
    }
};

TEST_F(BackupScreen, TheWindowShowsTheFilesAndAnEmpty360kDisk) {
    write_files(3, 200'000);
    test_support::write_file(floppy / "A.KTB", "an older copy");
    std::int16_t method = 1;
    hl::push_key(platform::kEnter);  // the proposed A:\ .
    // It stops at the warning that A.KTB is there, the figures in view.
    const test_support::FixedDiskSpace disk(kDisk360, kDisk360);
    EXPECT_THROW(maint::back_up(method), hl::ScriptExhausted);
    EXPECT_EQ(text_at(4, 47, "┤File Back-up├"), "┤File Back-up├");
    EXPECT_EQ(row_text(5, 47, 75), "Back-up method" + dots(7) + "DOS Copy");
    EXPECT_EQ(row_text(6, 47, 75), "Files to back-up" + dots(8) + "    3");
    EXPECT_EQ(text_at(7, 71, "585kb"), "585kb");
    EXPECT_EQ(text_at(8, 47, "Free space on A:"), "Free space on A:");
    EXPECT_EQ(text_at(8, 71, "354kb"), "354kb");
    EXPECT_EQ(text_at(9, 49, "(empty disk)"), "(empty disk)");
    EXPECT_EQ(row_text(10, 47, 75), "Disks needed" + dots(15) + " 2");
    EXPECT_EQ(text_at(11, 47, "Free memory (RAM)"), "Free memory (RAM)");
    EXPECT_TRUE(was_shown("One or more files (including"));
    EXPECT_EQ(test_support::read_file(floppy / "A.KTB"), "an older copy");
}

TEST_F(BackupScreen, ArjSpansDisksAndItsOutputStaysOnTheScreen) {
    write_files(3, 524'288);  // 1,572,864 bytes
    std::int16_t method = 2;
    hl::push_key(platform::kEnter);
    // The finished notice waits; the window stays in view under it.
    const test_support::FixedDiskSpace disk(kDisk360, kDisk360);
    EXPECT_THROW(maint::back_up(method), hl::ScriptExhausted);
    EXPECT_EQ(text_at(5, 73, "ARJ"), "ARJ");
    EXPECT_EQ(text_at(7, 71, "1.5Mb"), "1.5Mb");
    EXPECT_EQ(text_at(10, 69, "1 to  5"), "1 to  5");
    EXPECT_TRUE(shows("Back-up Finished")) << hl::screen_text();
    EXPECT_TRUE(shows("You can remove the floppy disk now. Check the screen for ARJ/LZH/ZIP errors."));
    // What arj wrote is there to check, from row 3 down, its lines ended.
    EXPECT_EQ(text_at(5, 1, "Creating archive"), "Creating archive") << hl::screen_text();
    EXPECT_EQ(hl::suspends(), 0);
    EXPECT_TRUE(fs::is_regular_file(floppy / "BackUp.arj"));
}

TEST_F(BackupScreen, ABadPatternOrNoFilesEndsBeforeTheTargetIsAsked) {
    write_files(1, 10);
    struct Case {
        const char* pattern;
        TransferResult result;
        const char* note;
    } cases[] = {{"ABCDEFGHIJ.K", TransferResult::kBadPattern, nullptr},
                 {"*.ktb", TransferResult::kFinished, nullptr},  // the target dialog left with Esc
                 {"*.zzz", TransferResult::kNoFiles, "There are no files to back-up."}};
    for (const Case& c : cases) {
        hl::reset();
        const platform::Screen before = platform::video();
        hl::push_key(c.note ? platform::kEnter : platform::kEsc);
        std::int16_t method = 1;
        EXPECT_EQ(back_up(method, {.pattern = c.pattern}), c.result) << c.pattern;
        EXPECT_TRUE(same_but_key_bar(platform::video(), before)) << c.pattern;
        if (c.note) {
            EXPECT_TRUE(was_shown(c.note));
        }
        EXPECT_EQ(c.result == TransferResult::kFinished, was_shown("Enter DOS Path Name")) << c.pattern;
    }
    EXPECT_TRUE(fs::is_empty(floppy));
}

TEST_F(BackupScreen, ArchiversNeedFreeMemory) {
    write_files(1, 10);
    std::int16_t method = 4;
    hl::push_key(platform::kEnter);
    const test_support::FakeProc proc(root / "proc");
    proc.set_free_memory_kb(97);  // 99,328 bytes
    EXPECT_EQ(back_up(method), TransferResult::kFinished);
    EXPECT_TRUE(was_shown("Not enough free memory"));
    EXPECT_TRUE(was_shown(" 99,328"));
    EXPECT_FALSE(was_shown("Enter DOS Path Name"));
    EXPECT_TRUE(fs::is_empty(floppy));
}

TEST_F(BackupScreen, EscDuringAPlainCopyAsksWhetherToCancel) {
    struct Case {
        char answer;
        TransferResult result;
        std::size_t files_copied;
    } cases[] = {{'N', TransferResult::kFinished, 3}, {'Y', TransferResult::kCancelled, 0}};
    for (const Case& c : cases) {
        fs::remove_all(floppy);
        fs::create_directories(floppy);
        hl::reset();
        write_files(3, 1000);
        hl::push_key(platform::kEnter);  // A:\ .
        hl::push_key(platform::kEsc);    // typed while the first file is about to be copied
        hl::push_keys(std::string(1, c.answer));
        close_notice_at_end();  // "Back-up Finished" or "Back-up cancelled at your request."
        std::int16_t method = 1;
        EXPECT_EQ(back_up(method), c.result);
        EXPECT_TRUE(was_shown("Cancel the back-up?"));
        EXPECT_EQ(c.answer == 'Y', was_shown("Back-up cancelled at"));
        EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(floppy), {})),
                  c.files_copied);
        if (c.files_copied > 0) {
            EXPECT_EQ(test_support::read_file(floppy / "B.KTB"), test_support::read_file(data / "B.KTB"));
        }
    }
}

TEST_F(BackupScreen, ATargetOnDriveCLeavesOutTheFloppyLine) {
    write_files(2, 1000);
    const fs::path target = made(root / "Target");
    // The field holds "A:\"; the target is typed in its place.
    for (int i = 0; i < 3; ++i) hl::push_key(platform::kBackspace);
    hl::push_keys("C:" + fs::canonical(target).string() + "\\");
    hl::push_key(platform::kEnter);
    hl::hold_until_idle();
    std::int16_t method = 1;
    EXPECT_THROW(maint::back_up(method), hl::ScriptExhausted);
    EXPECT_TRUE(shows("Back-up Finished")) << hl::screen_text();
    EXPECT_FALSE(was_shown("remove the floppy"));
    EXPECT_EQ(entries_of(target),
              (std::map<std::string, std::string>{{"A.KTB", test_support::read_file(data / "A.KTB")},
                                                  {"B.KTB", test_support::read_file(data / "B.KTB")}}));
}

// A 64 kB disk takes the first file of 40,000 bytes and not the second: the
// out-of-room question, no partial file, and nothing lost at home.
TEST_F(BackupScreen, ATargetThatFillsUpAsksForAnotherDisk) {
    write_files(2, 40'000);
    const auto before = entries_of(data);
    const test_support::SmallFsResult r = test_support::run_on_small_fs(64, [&](const fs::path& disk) {
        map_floppy('A', disk);
        hl::push_key(platform::kEnter);
        hl::hold_until_idle();
        hl::push_keys("N");  // no other disk
        std::int16_t method = 1;
        const TransferResult result = maint::back_up(method);
        std::string failure;
        if (result != TransferResult::kCancelled) failure += "not cancelled; ";
        if (!was_shown("This disk is out of room.")) failure += "no out-of-room question; ";
        if (!was_shown(" 64kb") || !was_shown("(empty disk)")) failure += "no disk figures; ";
        if (entries_of(disk) != std::map<std::string, std::string>{{"A.KTB", before.at("A.KTB")}})
            failure += "the disk holds more than A.KTB; ";
        if (entries_of(data) != before) failure += "the data directory changed; ";
        return failure;
    });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
}

// Names reach the archiver as arguments, each whole: nothing in them runs.
TEST_F(BackupScreen, NoNameReachesAShell) {
    const std::string odd = "A $(touch PWNED) ; `touch PWNED` & 'x' |y";
    const fs::path disk = made(root / odd);
    map_floppy('A', disk);
    write_files(2, 1000);
    test_support::LoggedProgram zip("zip");
    hl::push_key(platform::kEnter);
    close_notice_at_end();
    std::int16_t method = 4;
    EXPECT_EQ(back_up(method), TransferResult::kFinished);
    EXPECT_EQ(zip.runs(), (std::vector<Argv>{{disk.string() + "/BackUp", "A.KTB", "B.KTB"}}));
    EXPECT_TRUE(fs::is_regular_file(disk / "BackUp.zip"));
    for (const auto& e : fs::recursive_directory_iterator(root.path()))
        EXPECT_NE(e.path().filename().string(), "PWNED") << e.path();
}

// The first ZIP back-up makes the archive, the next ones update it: zip has
// nothing to warn about either time.
TEST_F(BackupScreen, TheFirstZipBackupMakesTheArchiveAndTheNextUpdatesIt) {
    write_files(2, 1000);
    test_support::LoggedProgram zip("zip");
    std::int16_t method = 4;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first" : "second");
        hl::reset();
        hl::push_key(platform::kEnter);
        close_notice_at_end();
        if (run == 1) {
            test_support::write_file(data / "A.KTB", "changed since");
            // Newer by more than the archive's two-second clock.
            fs::last_write_time(data / "A.KTB",
                                fs::last_write_time(data / "A.KTB") + std::chrono::minutes(1));
        }
        EXPECT_EQ(back_up(method), TransferResult::kFinished);
        EXPECT_FALSE(was_shown("zip warning"));
        EXPECT_FALSE(was_shown("not found or empty"));
        EXPECT_TRUE(was_shown("Back-up Finished"));
    }
    const std::string archive = floppy.string() + "/BackUp";
    EXPECT_EQ(zip.runs(),
              (std::vector<Argv>{{archive, "A.KTB", "B.KTB"}, {"-u", archive, "A.KTB", "B.KTB"}}));
    const test_support::CommandRun listed =
        test_support::run_command("unzip -p " + test_support::shell_quote(archive + ".zip") + " A.KTB");
    EXPECT_EQ(listed.output, "changed since");
}

}  // namespace
