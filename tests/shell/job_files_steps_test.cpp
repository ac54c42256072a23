#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "data/config.h"
#include "data/job_files.h"
#include "data/job_store.h"
#include "data/pg_store.h"
#include "data/rebuild.h"
#include "data/settings.h"
#include "data/unflushed_marker.h"
#include "keyfile/file_manager.h"
#include "maint/rebuild_screen.h"
#include "os/emergency.h"
#include "os/program_path.h"
#include "pgsql/connection.h"
#include "shell/dispatch.h"
#include "shell/job_files_steps.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/startup_steps.h"
#include "support/child_session.h"
#include "support/job_dir.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"
#include "tools/check.h"
#include "tools/rebuild.h"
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
        shell::data_steps().rebuild_job_files = maint::rebuild_on_screen;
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
    // The words of the boxes on the screen, each box's lines joined by one blank.
    static std::string box_words() {
        std::string words;
        for (int row = 1; row <= 25; ++row) {
            std::string line = hl::screen_line(row);
            for (const char* frame : {"│", "├", "┤", "┌", "┐", "└", "┘", "─"}) {
                for (std::size_t at; (at = line.find(frame)) != std::string::npos;)
                    line.replace(at, strlen(frame), " ");
            }
            std::istringstream in(line);
            for (std::string w; in >> w;) words += (words.empty() ? "" : " ") + w;
        }
        return words;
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
    EXPECT_TRUE(screen_has("        0 Jobs on file │         0 lines on file")) << hl::screen_text();
    EXPECT_EQ(read_file(data / "Config.KTB"), data::encode_config(data::ConfigRecord{}));
    const std::pair<const char*, std::uintmax_t> sizes[] = {{"Jobs.KTB", 32},     {"JobNdx.KTB", 1024},
                                                            {"JobNos.KTB", 1024}, {"JobDate.KTB", 1024},
                                                            {"YTD.KTB", 32},      {"YTDndx.KTB", 1024}};
    for (const auto& [name, size] : sizes) {
        EXPECT_EQ(fs::file_size(data / name), size) << name;
    }
    // Every file closed and the index manager ended: the check opens them again.
    EXPECT_TRUE(tools::check_data_dir().problems.empty());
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
    std::snprintf(expected, sizeof expected, "    %d,%03d Jobs on file │     2,500 lines on file",
                  jobs / 1000, jobs % 1000);
    EXPECT_TRUE(screen_has(expected)) << expected << "\n" << hl::screen_text();
    EXPECT_TRUE(tools::check_data_dir().problems.empty());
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

// A damaged job index is named and the rebuild offered: No ends the program
// touching nothing, Yes rebuilds it from the job lines.
TEST_F(JobFilesSteps, DamagedIndexIsNamedAndTheRebuildOffered) {
    write_jobs(40);
    std::string ndx = read_file(data / "JobDate.KTB");
    ndx[0] = 'Q';
    write_file(data / "JobDate.KTB", ndx);
    const std::string jobs = read_file(data / "Jobs.KTB");
    EXPECT_THROW(shell::run_program(), hl::ScriptExhausted);
    EXPECT_TRUE(screen_has("File error")) << hl::screen_text();
    EXPECT_TRUE(screen_has("JobDate.KTB is damaged: it is not an index")) << hl::screen_text();
    EXPECT_TRUE(screen_has("Rebuild them now?")) << hl::screen_text();
    // The run stopped in the box: the index manager is still started.
    EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);

    hl::reset();
    hl::push_key(platform::kEsc);    // No
    hl::push_key(platform::kEnter);  // the box that says the program stops
    EXPECT_EQ(shell::run_program(), 1);
    EXPECT_EQ(read_file(data / "JobDate.KTB"), ndx);
    EXPECT_EQ(read_file(data / "Jobs.KTB"), jobs);
    // The index manager was ended: it starts again.
    EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);

    hl::reset();
    hl::push_key(platform::kEnter);  // Yes
    choose_exit();
    ASSERT_EQ(shell::run_program(), 0);
    EXPECT_EQ(read_file(data / "Jobs.bak"), jobs);
    EXPECT_TRUE(screen_has("40 lines on file")) << hl::screen_text();
    EXPECT_EQ(test_support::check_findings(), "");
}

// A job whose JobNos.KTB key was lost (the file deleted) counts again after
// the rebuild that the start-up runs.
TEST_F(JobFilesSteps, AMissingJobIndexIsRebuiltAtStartUp) {
    write_jobs(40);
    const auto [jobs, lines] = test_support::jobs_and_lines();
    fs::remove(data / "JobNos.KTB");
    hl::push_key(platform::kEnter);  // "Files created"
    choose_exit();
    ASSERT_EQ(shell::run_program(), 0);
    char expected[80];
    std::snprintf(expected, sizeof expected, "%9d Jobs on file │        %d lines on file", jobs, lines);
    EXPECT_TRUE(screen_has(expected)) << expected << "\n" << hl::screen_text();
    EXPECT_EQ(test_support::check_findings(), "");
}

// What a stop between a write and its flush leaves (the mark, a file longer
// than its header, a temp.KTB of a rebuild cut off) makes the next start say
// so and recover; afterwards every line is there and the check passes.
TEST_F(JobFilesSteps, AnUncleanStopIsNoticedAndRecovered) {
    struct Case {
        const char* what;
        void (*leave)(const fs::path& dir);
    };
    const Case cases[] = {
        {"the mark", [](const fs::path& dir) { write_file(dir / data::kUnflushedMarkName, "-\n"); }},
        {"a record past the header",
         [](const fs::path& dir) {
             std::string jobs = read_file(dir / "Jobs.KTB");
             write_file(dir / "Jobs.KTB", jobs + jobs.substr(32, 109).replace(0, 7, "Z990010"));
         }},
        {"temp.KTB", [](const fs::path& dir) { write_file(dir / data::kRebuildTempName, "S"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(data.path())) fs::remove(entry.path());
        write_jobs(30);
        const auto before = test_support::lines_on_file();
        c.leave(data.path());
        hl::reset();
        hl::push_key(platform::kEnter);  // the recovery message
        choose_exit();
        ASSERT_EQ(shell::run_program(), 0);
        const auto after = test_support::lines_on_file();
        for (const auto& [code, bytes] : before) EXPECT_EQ(after.at(code), bytes) << code;
        EXPECT_EQ(after.size(), before.size() + (std::string(c.what) == "a record past the header" ? 1 : 0));
        EXPECT_FALSE(fs::exists(data / data::kUnflushedMarkName));
        EXPECT_FALSE(fs::exists(data / data::kRebuildTempName));
        EXPECT_EQ(test_support::check_findings(), "");
    }
}

// Jobs.KTB gone while files made from it are there is a lost file, not a
// new one: the program, lwtool sample and lwtool rebuild each refuse, say
// how to go on, and make nothing, after a clean stop or an unclean one.
TEST_F(JobFilesSteps, AMissingJobsFileBesideItsIndexesIsRefusedWithNothingMade) {
    struct Case {
        const char* what;
        std::vector<const char*> removed;
        bool unclean;
    };
    const Case cases[] = {
        {"the indexes and the history kept", {"Jobs.KTB"}, false},
        {"after an unclean stop", {"Jobs.KTB"}, true},
        {"JobNdx.KTB alone kept", {"Jobs.KTB", "JobNos.KTB", "JobDate.KTB", "YTD.KTB", "YTDndx.KTB"}, false},
        {"the history alone kept", {"Jobs.KTB", "JobNdx.KTB", "JobNos.KTB", "JobDate.KTB"}, true},
    };
    // Every file but the program's own settings record, which its stop writes.
    const auto snapshot = [this] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(data.path()))
            if (entry.path().filename() != "Config.KTB")
                files[entry.path().filename().string()] = read_file(entry.path());
        return files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(data.path())) fs::remove(entry.path());
        write_jobs(30);
        for (const char* name : c.removed) fs::remove(data / name);
        if (c.unclean) write_file(data / data::kUnflushedMarkName, "-\n");
        const auto before = snapshot();

        hl::reset();
        EXPECT_THROW(shell::run_program(), hl::ScriptExhausted);  // the box waits for its key
        const std::string words = box_words();
        EXPECT_NE(words.find("File error Jobs.KTB is missing while"), std::string::npos) << words;
        EXPECT_NE(words.find("lines are lost, not new"), std::string::npos) << words;
        EXPECT_NE(words.find("Restore Jobs.KTB from a back-up, or start a new job book"), std::string::npos)
            << words;
        EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);  // the run stopped in the box
        hl::reset();
        hl::push_key(platform::kEnter);
        EXPECT_EQ(shell::run_program(), 1);
        EXPECT_TRUE(snapshot() == before);

        std::string error;
        EXPECT_FALSE(tools::write_sample({10, 1996, 11}, error));
        EXPECT_NE(error.find("Jobs.KTB is missing while"), std::string::npos) << error;
        EXPECT_TRUE(snapshot() == before);

        std::ostringstream progress;
        const tools::RebuildReport rebuilt = tools::rebuild_data_dir(progress, false);
        EXPECT_FALSE(rebuilt.ok);
        EXPECT_NE(rebuilt.text.find("start a new job book by removing"), std::string::npos) << rebuilt.text;
        EXPECT_TRUE(snapshot() == before);
    }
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

// A settings file of 50,000 bad lines gives one note, which one Enter
// closes, and the program goes on to the menu with the defaults.
TEST_F(JobFilesSteps, ManyBadSettingsLinesGiveOneNote) {
    std::string lines;
    for (int i = 0; i < 50000; ++i) lines += "colour = blue\n";
    write_file(data / "ledgerwick.ini", lines);
    hl::push_key(platform::kEnter);  // the note's Ok
    choose_exit();
    ASSERT_EQ(shell::run_program(), 0) << hl::screen_text();
    bool shown = false;
    for (const hl::Frame& f : hl::frames()) {
        std::string text;
        for (int row = 1; row <= 25; ++row) text += f.line(row);
        shown |= text.find("ledgerwick.ini") != std::string::npos &&
                 text.find("50000 problems") != std::string::npos;
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(data::settings().pc_colours);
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

// With store = postgresql the job book is the database's: the status line
// counts its jobs, no job file is made, and a session is refused while
// another has the job book alone, with the name of who has.
TEST_F(JobFilesSteps, OnTheDatabaseTheJobBookIsTheServersAndKeptWhileAnotherHasItAlone) {
    if (!test_support::pg_server().running()) GTEST_SKIP() << test_support::pg_server().not_running_reason();
    const std::string book = test_support::pg_server().new_database();
    ASSERT_TRUE(data::open_pg_store(book).ok);
    for (const char* code : {"W960010", "W960011", "W960020"}) {
        data::JobRecord r;
        r.code = code;
        r.status = code[6] == '0' ? 'P' : ' ';
        ASSERT_EQ(data::add_line(r), Status::kOk) << code;
    }
    data::close_pg_store();
    write_file(data / "ledgerwick.ini", "store = postgresql\ndatabase = " + book + "\n");

    choose_exit();
    ASSERT_EQ(shell::run_program(), 0);
    EXPECT_TRUE(screen_has("        2 Jobs on file │         3 lines on file")) << hl::screen_text();
    EXPECT_FALSE(fs::exists(data / "Jobs.KTB"));

    pgsql::Connection other;
    ASSERT_TRUE(other.open(book, "other"));
    ASSERT_TRUE(other.exec("SELECT pg_advisory_lock(19543, 1)").ok());  // as while it has the book alone
    ASSERT_TRUE(other.exec("INSERT INTO lw_sessions (pid, user_name, host, terminal) "
                           "VALUES (pg_backend_pid(), 'anna', 'office-pc', '/dev/pts/9')")
                    .ok());
    hl::reset();
    EXPECT_THROW(shell::run_program(), hl::ScriptExhausted);  // the note waits for its key
    EXPECT_TRUE(screen_has("The job book is in use by anna on office-pc")) << hl::screen_text();
    EXPECT_EQ(&data::job_store(), &data::keyfile_store());
}

// While the menu bar waits, the status line follows the saves of another
// session on the same database within a second, with no key pressed.
TEST_F(JobFilesSteps, OnTheDatabaseTheStatusLineFollowsAnotherSessionsSaves) {
    if (!test_support::pg_server().running()) GTEST_SKIP() << test_support::pg_server().not_running_reason();
    const std::string book = test_support::pg_server().new_database();
    test_support::ChildSession other(book, {[] {
                                         data::JobRecord r;
                                         r.code = "W960010";
                                         r.status = 'P';
                                         return data::add_line(r);
                                     },
                                     [] {
                                         data::JobRecord r;
                                         r.code = "W960011";
                                         return data::add_line(r);
                                     }});
    ASSERT_EQ(other.problem(), "");
    write_file(data / "ledgerwick.ini", "store = postgresql\ndatabase = " + book + "\n");

    std::vector<std::string> shown;
    const auto status_line = [&] { shown.push_back(hl::screen_line(25).substr(0, 50)); };
    hl::push_action(status_line);
    hl::push_action([&] {
        EXPECT_EQ(other.run(0), Status::kOk);
        EXPECT_EQ(other.run(1), Status::kOk);
        EXPECT_TRUE(test_support::news_arrives());
    });
    hl::push_pause(1'000'000);
    hl::push_action(status_line);
    choose_exit();
    ASSERT_EQ(shell::run_program(), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"        0 Jobs on file │         0 lines on file",
                                               "        1 Jobs on file │         2 lines on file"}));
}

// With store = postgresql the configuration is the database's: the first
// start takes the directory's Config.KTB into it, a later start reads the
// database's record whatever the file says, and the file is not written.
TEST_F(JobFilesSteps, OnTheDatabaseTheConfigurationIsTheServers) {
    if (!test_support::pg_server().running()) GTEST_SKIP() << test_support::pg_server().not_running_reason();
    const std::string book = test_support::pg_server().new_database();
    write_file(data / "ledgerwick.ini", "store = postgresql\ndatabase = " + book + "\n");
    data::ConfigRecord in_file;
    in_file.first_month = 7;
    in_file.job_letter = "K";
    write_file(data / "Config.KTB", data::encode_config(in_file));

    choose_exit();
    ASSERT_EQ(shell::run_program(), 0);
    EXPECT_EQ(data::program_config.first_month, 7);
    pgsql::Connection other;
    ASSERT_TRUE(other.open(book, "other"));
    EXPECT_EQ(other.exec("SELECT first_month, job_letter FROM configuration").text(0, 1), "K");

    ASSERT_TRUE(other.exec("UPDATE configuration SET first_month = 10").ok());
    in_file.first_month = 3;
    write_file(data / "Config.KTB", data::encode_config(in_file));
    data::reset_config();
    hl::reset();
    choose_exit();
    ASSERT_EQ(shell::run_program(), 0);
    EXPECT_EQ(data::program_config.first_month, 10);
    EXPECT_EQ(read_file(data / "Config.KTB"), data::encode_config(in_file)) << "the file is left as it was";
}
