// The File commands that change the whole job book, on the key files and on
// a PostgreSQL server from one table of cases: the close-out (jobs gone,
// their history kept, JOBS.BAK, the list), the rebuild after it, a back-up
// and a restore round trip, and the import. On the server they need the job
// book alone: with another session in they say who and change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/history_check.h"
#include "data/job_files.h"
#include "data/job_import.h"
#include "data/job_keys.h"
#include "data/job_store.h"
#include "data/pg_store.h"
#include "data/rebuild.h"
#include "data/settings.h"
#include "dated_line.h"
#include "keyfile/file_manager.h"
#include "maint/maint_commands.h"
#include "os/file_services.h"
#include "os/printer_port.h"
#include "pgsql/connection.h"
#include "shell/dispatch.h"
#include "shell/job_files_steps.h"
#include "shell/startup_steps.h"
#include "support/job_dir.h"
#include "support/pg_other_session.h"
#include "support/pg_server.h"
#include "transfer_fixture.h"

namespace {

using namespace transfer_test;
using base::Status;

enum class Store { kKeyFiles, kDatabase };

using maint_test::line;

// 15 August 1994: the close-out proposes 1991 and leaves pending jobs.
const std::vector<data::JobRecord> kLines = {
    line("W900010", 'N', "1000.00", 1, 15, 1990),  // removed, with its continuation line
    line("W900011", 'N', "250.00", 0, 0, 0),
    line("W900050", 'Y', "5000.00", 2, 1, 1990),  // won, not completed: stays
    line("W910020", 'P', "2500.50", 3, 2, 1991),  // pending: stays
    line("W930030", 'C', "750.00", 6, 30, 1993),
};
const std::vector<std::string> kAll = {"W900010", "W900011", "W900050", "W910020", "W930030"};
const std::vector<std::string> kAfterCloseout = {"W900050", "W910020", "W930030"};

// Not a job file, but of the set a back-up takes (*.KTB).
constexpr const char* kOtherFile = "Extra.KTB";

std::vector<std::string> codes_in_store() {
    std::vector<std::string> codes;
    std::string key;
    data::JobRecord r;
    for (Status rc = data::step_line(data::LineStep::kFirst, key, r); rc == Status::kOk;
         rc = data::step_line(data::LineStep::kNext, key, r))
        codes.push_back(data::job_code_of(r));
    return codes;
}

// Every month of the history, as records.
std::vector<std::string> history_in_store() {
    std::vector<std::string> months;
    std::string key;
    std::string record;
    for (Status rc = data::step_walk(data::Walk::kHistoryMonths, data::LineStep::kFirst, key, record);
         rc == Status::kOk;
         rc = data::step_walk(data::Walk::kHistoryMonths, data::LineStep::kNext, key, record)) {
        if (!data::is_all_zero(data::decode_history(record))) months.push_back(record);
    }
    return months;
}

std::vector<std::string> history_of(const std::vector<std::string>& codes) {
    std::vector<data::JobRecord> lines;
    for (const data::JobRecord& r : kLines) {
        for (const std::string& c : codes)
            if (data::job_code_of(r) == c) lines.push_back(r);
    }
    std::vector<std::string> problems;
    std::vector<std::string> months;
    for (const auto& [key, h] : data::history_of_lines(lines, problems))
        months.push_back(data::encode_history(h));
    return months;
}

class StoreMaintenance : public TransferTest, public ::testing::WithParamInterface<Store> {
protected:
    fs::path printed = root / "lpt2.prn";
    std::string book;       // the database's connection string
    std::string jobs_file;  // Jobs.KTB as the store would write it now
    std::vector<std::string> history_before;

    bool on_database() const { return GetParam() == Store::kDatabase; }

    void SetUp() override {
        TransferTest::SetUp();
        if (on_database() && !test_support::pg_server().running())
            GTEST_SKIP() << test_support::pg_server().not_running_reason();
        data::reset_settings();
        map_floppy('A', floppy);  // again: the settings' drives were reset
        hl::set_date(8, 15, 1994);
        data::program_config.port = 2;
        data::program_config.backup_method = 1;
        data::settings().lpt[1] = {.kind = os::PrinterKind::kFile, .target = printed.string()};
        test_support::write_file(data / kOtherFile, "the rest of the set");
        // What the job lines' file holds: on the key files as entered; from
        // the database, as a rebuild writes it.
        test_support::add_lines(kLines);
        if (on_database()) {
            const fs::path rebuilt = made(root / "rebuilt");
            test_support::copy_dir_contents(data, rebuilt);
            {
                test_support::ChangeDir there{rebuilt};
                ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
                ASSERT_EQ(data::rebuild_job_files({.mode = data::RebuildMode::kPack}).status, Status::kOk);
                ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
            }
            jobs_file = test_support::read_file(rebuilt / "Jobs.KTB");
            // Job files left in the data directory from before are not the
            // job book: nothing reads or replaces them.
            for (const data::FileSpec& f : data::kJobFileSpecs) fs::remove(data / f.name);
            test_support::write_file(data / "Jobs.KTB", "stale");
        } else {
            jobs_file = test_support::read_file(data / "Jobs.KTB");
        }
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        if (on_database()) {
            book = test_support::pg_server().new_database();
            const data::PgOpenResult opened = data::open_pg_store(book);
            ASSERT_TRUE(opened.ok) << opened.message;
            for (const data::JobRecord& r : kLines) ASSERT_EQ(data::add_line(r), Status::kOk);
        } else {
            ASSERT_EQ(data::open_job_files().status, Status::kOk);
        }
        data::refresh_record_counts();
        history_before = history_in_store();
        ASSERT_FALSE(history_before.empty());
        shell::command_table() = maint::menu_commands();
        shell::data_steps() = shell::job_data_steps();
    }
    void TearDown() override {
        if (on_database()) data::close_pg_store();
        shell::reset_command_table();
        shell::reset_data_steps();
        data::reset_settings();
        data::reset_config();
        TransferTest::TearDown();
    }

    // The menu command to its end; false when it still waits for a key.
    static bool dispatch(int item, const std::vector<int>& keys = {}) {
        for (int k : keys) hl::push_key(k);
        try {
            shell::dispatch(1, item);
        } catch (const hl::ScriptExhausted&) {
            return false;
        }
        return true;
    }
};

constexpr int kBackupItem = 1;
constexpr int kRestoreItem = 2;
constexpr int kCloseoutItem = 5;
constexpr int kRebuildItem = 7;
constexpr int kImportItem = 8;

// The close-out removes the old job with its lines and keeps what it
// posted; JOBS.BAK holds the job lines as they were, in Jobs.KTB's form;
// the rebuild then makes the history of the lines left alone.
TEST_P(StoreMaintenance, CloseOutKeepsTheHistoryAndJobsBakAndTheRebuildMakesItAgain) {
    EXPECT_FALSE(dispatch(kCloseoutItem, {platform::kF1}));
    EXPECT_TRUE(shows("2 records consisting of 1 jobs have")) << hl::screen_text();
    EXPECT_EQ(codes_in_store(), kAfterCloseout);
    EXPECT_EQ(history_in_store(), history_before);
    EXPECT_EQ(data::record_counts.lines, 3);
    EXPECT_EQ(test_support::read_file(data / "JOBS.BAK"), jobs_file);
    EXPECT_FALSE(fs::exists(data / "JOBS.NEW"));
    const std::string list = test_support::read_file(printed);
    EXPECT_NE(list.find("W900010  Job W900010"), std::string::npos) << list;
    EXPECT_NE(list.find("W900011  Job W900011"), std::string::npos) << list;
    EXPECT_EQ(list.find("W900050"), std::string::npos) << list;

    hl::reset();
    EXPECT_TRUE(dispatch(kRebuildItem));
    EXPECT_EQ(codes_in_store(), kAfterCloseout);
    EXPECT_EQ(history_in_store(), history_of(kAfterCloseout));
    EXPECT_NE(history_in_store(), history_before);
    EXPECT_EQ(test_support::read_file(data / "JOBS.BAK"), jobs_file) << "the rebuild keeps JOBS.BAK";
}

// A back-up holds the six job files of the job book, whichever store it
// is, with the rest of the set, copied or in an archive of plain names; the
// restore brings lines, history and the rest back.
TEST_P(StoreMaintenance, BackUpAndRestoreBringTheJobBookBack) {
    const struct {
        std::int16_t method;
        const char* name;
        std::size_t tagged;  // the copied files, or the one archive
    } methods[] = {{1, "DOS Copy", data::kJobFileSpecs.size() + 1}, {4, "PKZIP", 1}};
    for (const auto& m : methods) {
        SCOPED_TRACE(m.name);
        fs::remove_all(floppy);
        fs::create_directories(floppy);
        test_support::write_file(data / kOtherFile, "the rest of the set");
        data::program_config.backup_method = m.method;
        hl::reset();
        hl::push_key(platform::kEnter);  // A:\ .
        close_notice_at_end();
        EXPECT_TRUE(dispatch(kBackupItem)) << hl::screen_text();
        EXPECT_TRUE(was_shown("Back-up Finished")) << hl::screen_text();
        const auto on_floppy = entries_of(floppy);
        if (m.method == 1) {
            EXPECT_EQ(on_floppy.size(), data::kJobFileSpecs.size() + 1);
            EXPECT_EQ(on_floppy.at("Jobs.KTB"), jobs_file);
            EXPECT_EQ(on_floppy.at(kOtherFile), "the rest of the set");
        } else {
            EXPECT_EQ(on_floppy.size(), 1u);
        }
        for (const auto& [name, bytes] : entries_of(data))
            EXPECT_NE(bytes, "<dir>") << "left behind: " << name;

        // Then the job book changes: a job gone, another file of the set too.
        ASSERT_EQ(data::delete_job("W900010", {}), Status::kOk);
        test_support::write_file(data / kOtherFile, "changed since");
        hl::reset();
        for (std::size_t i = 0; i < m.tagged; ++i) hl::push_keys(" ");
        hl::push_key(platform::kEnter);  // the tagged files
        hl::push_key(platform::kEnter);  // Restore Finished
        EXPECT_TRUE(dispatch(kRestoreItem)) << hl::screen_text();
        EXPECT_TRUE(was_shown("Restore Finished")) << hl::screen_text();
        EXPECT_FALSE(was_shown("Nothing was restored"));
        EXPECT_EQ(codes_in_store(), kAll);
        EXPECT_EQ(history_in_store(), history_before);
        EXPECT_EQ(data::record_counts.lines, 5);
        EXPECT_EQ(test_support::read_file(data / kOtherFile), "the rest of the set");
        if (on_database()) {
            EXPECT_EQ(test_support::read_file(data / "Jobs.KTB"), "stale")
                << "the job files stay out of the directory";
        }
    }
}

TEST_P(StoreMaintenance, ImportedRowsAreInTheJobBook) {
    test_support::write_file(data / "NEW.CSV",
                             "Job No,Description,Status,Amount,Bid Date\r\n"
                             "W94002,New kitchen,P,\"$1,200.00\",3/2/1994\r\n"
                             "W94003,New garage,L,,\r\n");
    EXPECT_FALSE(dispatch(kImportItem, {platform::kEnter, platform::kEnter}));
    EXPECT_TRUE(shows("2 rows read (UTF-8, commas): 2 lines imported.")) << hl::screen_text();
    std::vector<std::string> expected = kAll;
    expected.insert(expected.end(), {"W940020", "W940030"});
    EXPECT_EQ(codes_in_store(), expected);
    EXPECT_EQ(data::record_counts.lines, 7);
    data::HistoryRecord march;
    ASSERT_EQ(data::read_history("943 ", march), Status::kOk);
    EXPECT_EQ(march.totals[2].count, 1) << "the pending job posted";
    EXPECT_EQ(march.totals[2].amount.raw, 12'000'000);
}

// The lines go in together or not at all: one already on file stops the
// whole import.
TEST_P(StoreMaintenance, AnImportThatFailsPartWayWritesNothing) {
    const std::vector<data::JobRecord> lines = {line("W940020", 'P', "100.00", 3, 2, 1994), kLines.front()};
    // The key files are written closed, as the screen closes them.
    if (!on_database()) {
        ASSERT_EQ(data::close_job_files(), Status::kOk);
    }
    const data::ImportWrite w = data::write_job_import(lines);
    if (!on_database()) {
        ASSERT_EQ(data::open_job_files().status, Status::kOk);
    }
    EXPECT_EQ(w.status, Status::kDuplicate);
    EXPECT_EQ(codes_in_store(), kAll);
    EXPECT_EQ(history_in_store(), history_before);
    const std::string told = data::import_failure_text(w);
    EXPECT_EQ(
        told.rfind(on_database() ? "The import stopped: the database refused it (" : "The import stopped: ",
                   0),
        0u)
        << told;
    EXPECT_TRUE(told.ends_with(on_database() ? "No line was imported." : "The job files are as they were."))
        << told;
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreMaintenance, ::testing::Values(Store::kKeyFiles, Store::kDatabase),
                         [](const ::testing::TestParamInfo<Store>& i) {
                             return std::string(i.param == Store::kKeyFiles ? "KeyFiles" : "Database");
                         });

class OnTheDatabase : public StoreMaintenance {
protected:
    // Another session in: its lock held shared and its row in lw_sessions.
    std::unique_ptr<test_support::OtherPgSession> other_session() const {
        auto other = std::make_unique<test_support::OtherPgSession>(book, "anna", "office-pc");
        EXPECT_TRUE(other->in());
        return other;
    }
};

TEST_P(OnTheDatabase, TheCommandsOnTheWholeJobBookWaitUntilNobodyElseIsIn) {
    const struct {
        int item;
        std::vector<int> keys;
        const char* message;
    } cases[] = {
        {kCloseoutItem,
         {platform::kF1},
         "The close-out needs the job book to itself; also in: anna on office-pc (/dev/pts/9)."},
        {kRebuildItem,
         {},
         "The rebuild needs the job book to itself; also in: anna on office-pc (/dev/pts/9)."},
        {kRestoreItem,
         {},
         "The restore needs the job book to itself; also in: anna on office-pc (/dev/pts/9)."},
    };
    // The close-out kept history for a rebuild to lose.
    ASSERT_EQ(data::delete_job("W900010", {.keep_history = true}), Status::kOk);
    const std::vector<std::string> history = history_in_store();
    auto anna = other_session();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        hl::reset();
        EXPECT_FALSE(dispatch(c.item, c.keys));
        EXPECT_TRUE(shows(c.message)) << hl::screen_text();
        EXPECT_EQ(codes_in_store(), kAfterCloseout);
        EXPECT_EQ(history_in_store(), history);
        EXPECT_FALSE(fs::exists(data / "JOBS.BAK"));
        EXPECT_FALSE(fs::exists(printed));
    }
    // Once she has gone the rebuild runs, and lets new sessions in again.
    anna->close();
    hl::reset();
    EXPECT_TRUE(dispatch(kRebuildItem));
    EXPECT_EQ(history_in_store(), history_of(kAfterCloseout));
    pgsql::Connection late;
    ASSERT_TRUE(late.open(book, "late"));
    EXPECT_EQ(late.exec("SELECT pg_try_advisory_lock_shared(19543, 1)").text(0, 0), "t")
        << "released when the command is done";
}

// The restore reads the job files whole or changes nothing: a back-up set
// without one of them leaves the database and the data directory as they
// were.
TEST_P(OnTheDatabase, ARestoreOfAnIncompleteSetRestoresNothing) {
    hl::push_key(platform::kEnter);
    close_notice_at_end();
    ASSERT_TRUE(dispatch(kBackupItem));
    fs::remove(floppy / "JobNdx.KTB");
    ASSERT_EQ(data::delete_job("W900010", {}), Status::kOk);
    test_support::write_file(data / kOtherFile, "changed since");
    const std::vector<std::string> history = history_in_store();
    hl::reset();
    for (std::size_t i = 0; i < data::kJobFileSpecs.size(); ++i) hl::push_keys(" ");
    hl::push_key(platform::kEnter);
    hl::push_key(platform::kEnter);
    dispatch(kRestoreItem);
    EXPECT_TRUE(was_shown("The restored job files cannot be read: JobNdx.KTB is missing."))
        << hl::screen_text();
    EXPECT_TRUE(was_shown("Nothing was restored."));
    EXPECT_EQ(codes_in_store(), kAfterCloseout);
    EXPECT_EQ(history_in_store(), history);
    EXPECT_EQ(test_support::read_file(data / kOtherFile), "changed since");
}

int changes_to_pass = 0;

// Fails the one change after those to pass.
Status fail_one_change() { return changes_to_pass-- == 0 ? Status::kShortTransfer : Status::kOk; }

// The rest of the set is put in place before the job book's transaction
// commits: a restore that fails at any one change of the data directory
// leaves both as they were, or both restored.
TEST_P(OnTheDatabase, ARestoreFailingAtAnyChangeRestoresTheJobBookAndTheRestTogether) {
    hl::push_key(platform::kEnter);
    close_notice_at_end();
    ASSERT_TRUE(dispatch(kBackupItem));
    bool done = false;
    for (int n = 0; n < 100 && !done; ++n) {
        SCOPED_TRACE("change " + std::to_string(n));
        if (codes_in_store() == kAll) {
            ASSERT_EQ(data::delete_job("W900010", {}), Status::kOk);
            test_support::write_file(data / kOtherFile, "changed since");
        }
        hl::reset();
        for (std::size_t i = 0; i < data::kJobFileSpecs.size() + 1; ++i) hl::push_keys(" ");
        // The tagged files, the closing box, a note of a restore finished
        // or undone.
        for (int k = 0; k < 3; ++k) hl::push_key(platform::kEnter);
        changes_to_pass = n;
        os::set_change_hook(fail_one_change);
        dispatch(kRestoreItem);
        os::set_change_hook(nullptr);
        done = changes_to_pass >= 0;  // no change failed
        const bool restored = codes_in_store() == kAll;
        EXPECT_EQ(history_in_store(), restored ? history_before : history_of(kAfterCloseout));
        EXPECT_EQ(test_support::read_file(data / kOtherFile),
                  restored ? "the rest of the set" : "changed since");
        for (const auto& [name, bytes] : entries_of(data))
            EXPECT_NE(bytes, "<dir>") << "left behind: " << name;
        if (done) {
            EXPECT_TRUE(restored);
        }
    }
    EXPECT_TRUE(done);
}

INSTANTIATE_TEST_SUITE_P(Server, OnTheDatabase, ::testing::Values(Store::kDatabase),
                         [](const ::testing::TestParamInfo<Store>&) { return std::string("Database"); });

}  // namespace
