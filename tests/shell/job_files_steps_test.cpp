#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/config.h"
#include "data/job_files.h"
#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "os/emergency.h"
#include "os/program_path.h"
#include "shell/dispatch.h"
#include "shell/job_files_steps.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/startup_steps.h"
#include "support/temp_dir.h"
#include "tools/check.h"
#include "tools/sample.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using test_support::read_file;
using test_support::write_file;

// The real program with its real data steps, in a data directory of its own.
class JobFilesSteps : public ::testing::Test {
protected:
    test_support::TempDir program;
    test_support::TempDir data;
    test_support::ChangeDir cd{data.path()};

    void SetUp() override {
        hl::reset();
        shell::reset_program_state();
        shell::reset_command_table();
        data::reset_config();
        shell::data_steps() = shell::job_data_steps();
        // No settings file of the machine's user takes part.
        const char* config_home = std::getenv("XDG_CONFIG_HOME");
        saved_config_home = config_home ? config_home : "";
        had_config_home = config_home != nullptr;
        setenv("XDG_CONFIG_HOME", program.str().c_str(), 1);
        write_file(program / "FKEY.LST", "\"1\",\"F1\",\"Accept\",1\n");
        os::set_program_path((program / "ledgerwick").string());
    }
    void TearDown() override {
        // A test that stopped while a box waited leaves the files open.
        base::ignore_status(data::close_job_files());
        base::ignore_status(keyfile::end_index_manager());
        os::clear_emergency_hooks();
        shell::reset_data_steps();
        os::set_program_path("");
        data::reset_config();
        data::reset_settings();
        if (had_config_home) {
            setenv("XDG_CONFIG_HOME", saved_config_home.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    std::string saved_config_home;
    bool had_config_home = false;

    static void choose_exit() {
        hl::push_keys("f");
        hl::push_key(platform::kEnd);
        hl::push_key(platform::kEnter);
    }
    static bool screen_has(const std::string& utf8) {
        return hl::screen_text().find(utf8) != std::string::npos;
    }
    void write_jobs(std::int64_t lines) {
        std::string error;
        ASSERT_TRUE(tools::write_sample({lines, 1996, 11}, error)) << error;
    }
};

TEST_F(JobFilesSteps, FirstStartCreatesEverythingAndExitLeavesItConsistent) {
    choose_exit();
    ASSERT_EQ(shell::run_program(), 0);
    EXPECT_TRUE(screen_has("      0 Jobs on file │       0 lines on file")) << hl::screen_text();
    EXPECT_EQ(read_file(data / "Config.KTB"), data::encode_config(data::ConfigRecord{}));
    const std::pair<const char*, std::uintmax_t> sizes[] = {{"Jobs.KTB", 32},     {"JobNdx.KTB", 1024},
                                                            {"JobNos.KTB", 1024}, {"JobDate.KTB", 1024},
                                                            {"YTD.KTB", 32},      {"YTDndx.KTB", 1024}};
    for (const auto& [name, size] : sizes) {
        EXPECT_EQ(fs::file_size(data / name), size) << name;
    }
    // Every file closed and the index manager ended: the check opens them again.
    EXPECT_TRUE(tools::check_data_dir().empty());
}

TEST_F(JobFilesSteps, StatusLineCountsTheJobsOnFile) {
    write_jobs(2500);
    std::int32_t jobs = 0;
    std::int32_t lines = 0;
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::open_job_files().status, Status::kOk);
    ASSERT_EQ(data::count_jobs_and_lines(jobs, lines), Status::kOk);
    // Clean-up: nothing here is what the test checks.
    base::ignore_status(data::close_job_files());
    base::ignore_status(keyfile::end_index_manager());
    choose_exit();
    ASSERT_EQ(shell::run_program(), 0);
    char expected[80];
    std::snprintf(expected, sizeof expected, "  %d,%03d Jobs on file │   2,500 lines on file", jobs / 1000,
                  jobs % 1000);
    EXPECT_TRUE(screen_has(expected)) << expected << "\n" << hl::screen_text();
    EXPECT_TRUE(tools::check_data_dir().empty());
}

TEST_F(JobFilesSteps, MissingJobIndexIsCreatedAndSaidSoWithNoLineLost) {
    write_jobs(40);
    const std::string lines = read_file(data / "Jobs.KTB").substr(32);
    fs::remove(data / "JobNos.KTB");
    EXPECT_THROW(shell::run_program(), hl::ScriptExhausted);  // the box waits for its key
    EXPECT_TRUE(screen_has("Files created")) << hl::screen_text();
    EXPECT_TRUE(screen_has("JobNos.KTB")) << hl::screen_text();
    // The files are checked on disk afterwards; the check itself tells a failed close.
    base::ignore_status(data::close_job_files());
    EXPECT_EQ(read_file(data / "Jobs.KTB").substr(32), lines);
    EXPECT_EQ(fs::file_size(data / "JobNos.KTB"), 1024u);
}

TEST_F(JobFilesSteps, DamagedIndexIsReportedAndEndsTheProgramTouchingNothing) {
    write_jobs(40);
    std::string ndx = read_file(data / "JobDate.KTB");
    ndx[0] = 'Q';
    write_file(data / "JobDate.KTB", ndx);
    const std::string jobs = read_file(data / "Jobs.KTB");
    EXPECT_THROW(shell::run_program(), hl::ScriptExhausted);
    EXPECT_TRUE(screen_has("File error")) << hl::screen_text();
    EXPECT_TRUE(screen_has("JobDate.KTB could not be opened (error 228)")) << hl::screen_text();

    // Clean-up: the files were never opened, so the closes have nothing to do.
    base::ignore_status(data::close_job_files());
    base::ignore_status(keyfile::end_index_manager());
    hl::push_key(platform::kEnter);
    EXPECT_EQ(shell::run_program(), 1);
    EXPECT_EQ(read_file(data / "JobDate.KTB"), ndx);
    // The header's lasting fields and every record are as they were; offsets
    // 12 to 31 hold the in-memory state of the last close.
    const std::string after = read_file(data / "Jobs.KTB");
    EXPECT_EQ(after.substr(0, 12), jobs.substr(0, 12));
    EXPECT_EQ(after.substr(32), jobs.substr(32));
    // The index manager was ended: it starts again.
    EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
}

TEST_F(JobFilesSteps, ShortConfigurationIsReportedAndWrittenWholeAtExit) {
    data::ConfigRecord c;
    c.first_month = 7;
    write_file(data / "Config.KTB", data::encode_config(c).substr(0, 100));
    EXPECT_THROW(shell::run_program(), hl::ScriptExhausted);
    EXPECT_TRUE(screen_has("holds 100 of its 318 bytes")) << hl::screen_text();

    hl::reset();
    hl::push_key(platform::kEnter);
    choose_exit();
    ASSERT_EQ(shell::run_program(), 0);
    const std::string saved = read_file(data / "Config.KTB");
    ASSERT_EQ(saved.size(), 318u);
    data::ConfigRecord want = c;
    want.lines_per_page = 55;
    EXPECT_EQ(data::decode_config(saved), want);
}

TEST_F(JobFilesSteps, BadSettingsLineIsShownAtStartUp) {
    write_file(data / "ledgerwick.ini", "sound = loud\n");
    EXPECT_THROW(shell::run_program(), hl::ScriptExhausted);
    EXPECT_TRUE(screen_has("ledgerwick.ini")) << hl::screen_text();
    EXPECT_TRUE(screen_has("line 1")) << hl::screen_text();
}

TEST(JobFilesStepsMessage, OnlyWhenSomeButNotAllFilesWereCreated) {
    EXPECT_EQ(shell::created_files_message({}), "");
    EXPECT_EQ(shell::created_files_message(
                  {"Jobs.KTB", "JobNdx.KTB", "JobNos.KTB", "JobDate.KTB", "YTD.KTB", "YTDndx.KTB"}),
              "");
    const std::string m = shell::created_files_message({"JobNdx.KTB", "YTDndx.KTB"});
    EXPECT_NE(m.find("created empty: JobNdx.KTB, YTDndx.KTB."), std::string::npos) << m;
}

}  // namespace
