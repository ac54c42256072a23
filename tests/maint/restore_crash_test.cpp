// File / Restore data is all or nothing: killed before each change it makes
// (each rename, delete, write and commit, the scratch directory's making and
// removal), for DOS Copy and PKZIP, and on a disk that fills at each of its
// writes, the data files after the next start are wholly the old set or
// wholly the restored one, the check passes and no scratch directory is
// left. The next start says which it did, and a start in the program does
// it before anything is read.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "data/config.h"
#include "keyfile/file_manager.h"
#include "maint/restore_screen.h"
#include "maint/restore_set.h"
#include "os/file_services.h"
#include "os/program_path.h"
#include "shell/dispatch.h"
#include "shell/job_files_steps.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/startup_steps.h"
#include "support/crash_run.h"
#include "support/job_dir.h"
#include "support/run_command.h"
#include "support/small_fs.h"
#include "transfer_fixture.h"

namespace {

using namespace transfer_test;
using base::Status;
using Entries = std::map<std::string, std::string>;

constexpr std::int16_t kDosCopy = 1;
constexpr std::int16_t kZip = 4;
constexpr int kRestoredFiles = 7;  // the six job files and Config.KTB

struct Method {
    const char* name;
    std::int16_t method;
    int tagged;  // the copies, or the one archive
};
const Method kMethods[] = {{"DOS Copy", kDosCopy, kRestoredFiles}, {"PKZIP", kZip, 1}};

// The restore as File / Restore data runs it, up to its finished notice.
bool restore_in_child(const Method& m) {
    hl::reset();
    platform::fill_colour_table(platform::colour_table);
    data::reset_config();
    for (int i = 0; i < m.tagged; ++i) hl::push_keys(" ");
    hl::push_key(platform::kEnter);
    hl::push_keys("N");  // a copy that does not arrive: give up
    hl::push_key(platform::kEnter);
    std::int16_t method = m.method;
    try {
        return maint::restore_backup(method) == TransferResult::kFinished;
    } catch (const hl::ScriptExhausted&) {
        return false;
    }
}

enum class Told { kNothing, kFinished, kUndone };

// What the next start does before it opens the files: a restore cut off
// finished or undone (its note closed), then the recovery of the job files.
Told start_next() {
    hl::reset();
    hl::push_key(platform::kEnter);
    EXPECT_TRUE(maint::finish_cut_off_restores());
    const Told told = was_shown("has been finished: the data files are those it restored.") ? Told::kFinished
                      : was_shown("has been undone: the data files are as they were before it.")
                          ? Told::kUndone
                          : Told::kNothing;
    hl::reset();
    EXPECT_EQ(test_support::recover_as_start_up(), "");
    return told;
}

class RestoreCrash : public TransferTest {
protected:
    test_support::TempDir sets;
    fs::path old_set = made(sets / "old");
    fs::path new_set = made(sets / "new");
    Entries old_entries;
    Entries new_entries;

    void SetUp() override {
        TransferTest::SetUp();
        // The data directory's set: a sample, its YTD.KTB spelt in small letters.
        {
            test_support::ChangeDir in(old_set);
            write_sample(90, 7);
            fs::rename(old_set / "YTD.KTB", old_set / "ytd.ktb");
        }
        // The back-up's: other lines, and a Config.KTB the data directory lacks.
        {
            test_support::ChangeDir in(new_set);
            write_sample(150, 8);
            test_support::write_file(new_set / "Config.KTB", data::encode_config({.job_letter = "Q"}));
        }
        old_entries = entries_of(old_set);
        new_entries = entries_of(new_set);
        new_entries["ytd.ktb"] = new_entries.at("YTD.KTB");
        new_entries.erase("YTD.KTB");
    }

    static void write_sample(std::int64_t lines, std::uint64_t seed) {
        std::string error;
        ASSERT_TRUE(tools::write_sample({.lines = lines, .last_year = 1996, .seed = seed}, error)) << error;
    }

    void back_up_onto_floppy(const Method& m) {
        for (const auto& e : fs::directory_iterator(floppy)) fs::remove_all(e.path());
        if (m.method == kDosCopy) {
            test_support::copy_dir_contents(new_set, floppy);
            return;
        }
        const test_support::CommandRun zipped = test_support::run_command(
            "zip -jq " + test_support::shell_quote((floppy / "BACKUP.ZIP").string()) + " " +
            test_support::shell_quote(new_set.string()) + "/*");
        ASSERT_EQ(zipped.status, 0) << zipped.output;
    }

    // A DOS Copy restore killed once the mark is made and before the
    // restored Config.KTB (the first of new\) is moved in.
    void cut_between_mark_and_config() {
        const Method& copy = kMethods[0];
        back_up_onto_floppy(copy);
        const auto body = [&copy] { return restore_in_child(copy); };
        const auto marked_before_config = [this] {
            const std::vector<std::string> left = os::scratch_dirs_left();
            return left.size() == 1 && fs::exists(data / left.front() / "moving-in") &&
                   fs::exists(data / left.front() / "new" / "Config.KTB");
        };
        test_support::copy_dir_contents(old_set, data);
        bool cut_there = false;
        for (std::int64_t n = test_support::count_changes(body); n > 0 && !cut_there; --n) {
            test_support::copy_dir_contents(old_set, data);
            ASSERT_EQ(test_support::run_killed_at(n, body), test_support::CrashOutcome::kKilled);
            cut_there = marked_before_config();
        }
        ASSERT_TRUE(cut_there);
    }

    // The data directory holds one whole set and nothing else; the check
    // passes; what the start said fits.
    void expect_one_whole_set(Told told) const {
        const Entries now = entries_of(data);
        const bool restored = now == new_entries;
        EXPECT_TRUE(restored || now == old_entries) << "a mix, or more: " << now.size() << " entries";
        if (told != Told::kNothing) {
            EXPECT_EQ(restored, told == Told::kFinished);
        }
        EXPECT_EQ(test_support::check_findings(), "");
    }
};

TEST_F(RestoreCrash, KilledBeforeEveryChangeTheNextStartLeavesOneWholeSet) {
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        back_up_onto_floppy(m);
        test_support::copy_dir_contents(old_set, data);
        const auto body = [&m] { return restore_in_child(m); };
        const std::int64_t changes = test_support::count_changes(body);
        ASSERT_GT(changes, 0);
        RecordProperty(std::string("changes ") + m.name, static_cast<int>(changes));
        // Run in full: the restored set, nothing for the next start.
        EXPECT_EQ(start_next(), Told::kNothing);
        EXPECT_EQ(entries_of(data), new_entries);

        int finished = 0;
        int undone = 0;
        for (std::int64_t n = 1; n <= changes; ++n) {
            SCOPED_TRACE("killed before change " + std::to_string(n) + " of " + std::to_string(changes));
            test_support::copy_dir_contents(old_set, data);
            ASSERT_EQ(test_support::run_killed_at(n, body), test_support::CrashOutcome::kKilled);
            const Told told = start_next();
            finished += told == Told::kFinished;
            undone += told == Told::kUndone;
            expect_one_whole_set(told);
            if (HasFatalFailure()) return;
        }
        // Both ways out were taken, each many times.
        EXPECT_GT(finished, 3);
        EXPECT_GT(undone, 3);
    }
}

// On a disk that fills at each write the restore in turn meets: nothing is
// restored, the old set is whole, and nothing is left behind.
TEST_F(RestoreCrash, ADiskThatFillsAtEachWriteRestoresNothing) {
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        back_up_onto_floppy(m);
        const test_support::SmallFsResult r = test_support::run_on_small_fs(512, [&](const fs::path& dir) {
            test_support::ChangeDir in(dir);
            struct statvfs fs_figures {};
            if (statvfs(dir.c_str(), &fs_figures) != 0) return std::string("no figures of the small disk");
            // The old set's pages and more for the directories.
            const std::uint64_t free = fs_figures.f_bavail * fs_figures.f_frsize;
            std::uint64_t old_size = 4096 * 4;
            for (const auto& [name, bytes] : old_entries) old_size += (bytes.size() + 4095) / 4096 * 4096;
            std::uint64_t restored = 0;
            for (const auto& [name, bytes] : new_entries) restored += bytes.size();
            std::string failure;
            int short_of_room = 0;
            // Room for more and more of the restored set, a kilobyte at a time.
            for (std::uint64_t room = 0; room < restored && failure.empty(); room += 1024) {
                test_support::copy_dir_contents(old_set, dir);
                test_support::write_file(dir / "filler", std::string(free - old_size - room, 'f'));
                const bool finished = restore_in_child(m);
                fs::remove(dir / "filler");
                if (finished) continue;  // it had room after all
                ++short_of_room;
                maint::finish_cut_off_restores();
                if (entries_of(dir) != old_entries)
                    failure = "not the old set with room for " + std::to_string(room);
                else if (test_support::check_findings() != "")
                    failure = test_support::check_findings();
            }
            return short_of_room > 3 ? failure
                                     : "the disk filled in only " + std::to_string(short_of_room) + " runs";
        });
        if (!r.ran) GTEST_SKIP() << r.skip_reason;
        EXPECT_EQ(r.failure, "");
    }
}

// The program's start finishes a restore that was cut off before it reads
// anything: the restored Config.KTB is the one it loads.
TEST_F(RestoreCrash, TheProgramsStartFinishesItBeforeReadingTheConfiguration) {
    cut_between_mark_and_config();
    if (HasFatalFailure()) return;

    test_support::TempDir program;
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    const std::string saved_home = config_home ? config_home : "";
    setenv("XDG_CONFIG_HOME", program.str().c_str(), 1);  // no settings file of the machine's user
    test_support::write_file(program / "FKEY.LST", "\"1\",\"F1\",\"Accept\",1\n");
    os::set_program_path((program / "ledgerwick").string());
    hl::reset();
    shell::reset_program_state();
    shell::data_steps() = shell::job_data_steps();
    shell::data_steps().finish_cut_off_restore = maint::finish_cut_off_restores;
    hl::push_key(platform::kEnter);  // the note
    hl::push_keys("f");              // File / Exit
    hl::push_key(platform::kEnd);
    hl::push_key(platform::kEnter);
    EXPECT_EQ(shell::run_program(), 0);
    EXPECT_TRUE(was_shown("The restore that was cut off last time has been finished"));
    shell::reset_data_steps();
    os::set_program_path("");
    if (config_home) {
        setenv("XDG_CONFIG_HOME", saved_home.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    // Exit wrote the configuration in memory: the restored one.
    EXPECT_EQ(data::decode_config(test_support::read_file(data / "Config.KTB")).job_letter, "Q");
    data::reset_config();
    const auto lines = test_support::lines_on_file();
    {
        test_support::ChangeDir in(new_set);
        EXPECT_TRUE(lines == test_support::lines_on_file()) << "the restored job lines";
    }
    EXPECT_EQ(os::scratch_dirs_left(), std::vector<std::string>{});
    EXPECT_EQ(test_support::check_findings(), "");
}

Status every_change_fails() { return Status::kShortTransfer; }

// A start that cannot move the files stops, names the folder and keeps the
// files the restore replaced; the next start with the disk sound finishes it.
TEST_F(RestoreCrash, AStartThatCannotFinishItStopsAndKeepsTheReplacedFiles) {
    cut_between_mark_and_config();
    if (HasFatalFailure()) return;
    const std::vector<std::string> left = os::scratch_dirs_left();
    ASSERT_EQ(left.size(), 1u);
    const Entries replaced = entries_of(data / left.front() / "old");
    hl::reset();
    hl::push_key(platform::kEnter);
    os::set_change_hook(every_change_fails);
    const bool went_on = maint::finish_cut_off_restores();
    os::set_change_hook(nullptr);
    EXPECT_FALSE(went_on);
    EXPECT_TRUE(was_shown("could not be finished"));
    EXPECT_TRUE(
        was_shown("The files it replaced are kept in " + left.front() + "\\old. The program will now stop."));
    EXPECT_EQ(entries_of(data / left.front() / "old"), replaced);
    EXPECT_EQ(start_next(), Told::kFinished);
    expect_one_whole_set(Told::kFinished);
}

}  // namespace
