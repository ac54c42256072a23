// The job screens over the real job files: what they save must reach every
// index and the history, and leave files that pass the checker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "data/config.h"
#include "data/history_check.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/unflushed_marker.h"
#include "jobs/disk_job_files.h"
#include "jobs/job_screens.h"
#include "keyfile/checker.h"
#include "keyfile/data_format.h"
#include "keyfile/file_access.h"
#include "keyfile/file_manager.h"
#include "keyfile/index_format.h"
#include "keyfile/key_operations.h"
#include "keyfile/manager_state.h"
#include "presented_frames.h"
#include "support/small_fs.h"
#include "support/temp_dir.h"
#include "tools/check.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/error_screen.h"

using base::Status;

namespace {

namespace hl = platform::headless;
using namespace platform;

// Queues the text first and the special keys after it; an empty text with Enter moves past a field
// and keeps its value.
void type(const std::string& text, std::initializer_list<int> then = {}) {
    hl::push_keys(text);
    for (int k : then) hl::push_key(k);
}

// Walks the lines through the data layer, not the screen. Any status other than kOk ends the walk,
// so a failed read shortens the list just as the end of the file does.
std::vector<data::JobRecord> all_lines() {
    std::vector<data::JobRecord> out;
    data::JobRecord r;
    std::string key;
    for (Status s = data::step_line(data::LineStep::kFirst, key, r); s == Status::kOk;
         s = data::step_line(data::LineStep::kNext, key, r))
        out.push_back(r);
    return out;
}

// Steps through the history by its month index and decodes each raw record, for comparison with
// the totals worked out from the lines.
std::vector<data::HistoryRecord> all_history() {
    std::vector<data::HistoryRecord> out;
    std::string key, rec;
    for (Status s = keyfile::read_first(data::job_file_numbers.history_months, data::job_file_numbers.history,
                                        key, rec);
         s == Status::kOk; s = keyfile::read_next(data::job_file_numbers.history_months,
                                                  data::job_file_numbers.history, key, rec))
        out.push_back(data::decode_history(rec));
    return out;
}

// Every file sound, and the history what the lines give.
std::string check_files() {
    // Gathers every complaint into one string, so an empty result means that all checks passed.
    // The files must be open, since they are checked through their open numbers.
    std::string out;
    out += keyfile::describe(keyfile::check_open_data(data::job_file_numbers.jobs));
    for (int index : {data::job_file_numbers.job_codes, data::job_file_numbers.job_numbers,
                      data::job_file_numbers.job_dates})
        out += keyfile::describe(keyfile::check_open_index(index));
    for (const data::JobRecord& r : all_lines()) {
        std::int32_t record = 0;
        // Only the first line of a job needs a key in the job number index. Of W940010 to W940012,
        // for instance, W940010 alone is looked up.
        if (data::line_number(r) == 0 &&
            keyfile::find_key(data::job_file_numbers.job_numbers, r.code, record) != Status::kOk)
            out += "no JobNos key for " + r.code + "\n";
    }
    out += keyfile::describe(keyfile::check_open_data(data::job_file_numbers.history));
    out += keyfile::describe(keyfile::check_open_index(data::job_file_numbers.history_months));
    std::vector<std::string> problems;
    for (const std::string& p :
         data::compare_history(data::history_of_lines(all_lines(), problems), all_history()).differences)
        out += p + "\n";
    return out;
}

using jobs_test::shown_together;

// The keys that add two jobs, the first with two continuation lines.
void add_two_jobs() {
    // Gives W940010 with continuations W940011 and W940012, then W940020: two jobs in four lines.
    // The list is still open when these keys are used up, so the caller adds an Esc or further
    // keys for it.
    hl::push_key(kIns);
    hl::push_key(kEnter);
    type("Smith garage", {kEnter});
    type("P", {kEnter});
    type("1500", {kEnter});
    type("1200", {kEnter});
    type("01051994", {kEnter});
    type("roof and siding", {kEnter, kEnter});
    type("two coats", {kEnter, kEnter});
    hl::push_key(kEsc);
    hl::push_key(kIns);
    hl::push_key(kEnter);
    type("Jones porch", {kEnter});
    type("Y", {kEnter});
    type("800", {kEnter});
    // The second job leaves its estimated cost empty; the Enter is still needed to reach the date.
    type("", {kEnter});
    type("02101994", {kEnter});
    hl::push_key(kEsc);
}

class DiskScreensTest : public ::testing::Test {
protected:
    // The index manager has to be running before the job files are opened. The fiscal year is
    // fixed at 1994, which the expected W94 codes and the 941 and 942 history keys go with.
    void SetUp() override {
        hl::reset();
        fill_colour_table(colour_table);
        data::reset_config();
        data::current_fiscal_year = 1994;
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        ASSERT_EQ(data::open_job_files().status, Status::kOk);
    }
    // Undoes the set-up in reverse: the files are closed while the index manager still runs.
    void TearDown() override {
        // Clean-up: nothing here is what the test checks.
        base::ignore_status(data::close_job_files());
        base::ignore_status(keyfile::end_index_manager());
    }
    // The directory must be declared before the member that enters it, as that one is built from
    // its path. Destruction runs the other way, so the change of directory is undone before the
    // directory object goes.
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
};

// Two separate runs of the screen work on the same open files, and the full check after each shows
// which of them broke something.
TEST_F(DiskScreensTest, AddedChangedAndDeletedJobsKeepEveryFileInStep) {
    add_two_jobs();
    hl::push_key(kEsc);
    jobs::run_general_information();

    std::int32_t jobs = 0, lines = 0;
    ASSERT_EQ(data::count_jobs_and_lines(jobs, lines), Status::kOk);
    EXPECT_EQ(jobs, 2);
    EXPECT_EQ(lines, 4);
    data::JobRecord r;
    ASSERT_EQ(data::read_line("W940011", r), Status::kOk);
    EXPECT_EQ(r.description, data::padded_text("roof and siding", 39));
    data::HistoryRecord h;
    // The key is the two-digit year and the month: 941 holds January 1994, the month of the first
    // job, and 942 February, that of the second.
    ASSERT_EQ(data::read_history("941", h), Status::kOk);
    EXPECT_EQ(h.totals[2].amount.raw, 1500 * 10000);  // "P"
    ASSERT_EQ(data::read_history("942", h), Status::kOk);
    EXPECT_EQ(h.totals[0].amount.raw, 800 * 10000);  // "Y"
    EXPECT_EQ(check_files(), "");

    // W94001 from "P" to "N", then W94002 deleted.
    hl::push_key(kEnter);
    // Enter keeps the description, N replaces the status and F1 saves without visiting the other
    // fields.
    type("", {kEnter});
    type("N", {kF1});
    // The list has a row for each line, so three steps lead from W940010 past its two
    // continuations to W940020.
    for (int i = 0; i < 3; ++i) hl::push_key(kDown);
    hl::push_key(kDel);
    type("Y");
    hl::push_key(kEsc);
    jobs::run_general_information();
    ASSERT_EQ(data::count_jobs_and_lines(jobs, lines), Status::kOk);
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(lines, 3);
    ASSERT_EQ(data::read_history("941", h), Status::kOk);
    // The 1500 has moved from one status total to the other inside the same month, so it is
    // neither lost nor counted twice.
    EXPECT_EQ(h.totals[1].amount.raw, 1500 * 10000);  // now "N"
    EXPECT_EQ(h.totals[2].amount.raw, 0);
    ASSERT_EQ(data::read_history("942", h), Status::kOk);
    // Deleting the only job of February empties its total, but the month record itself can still
    // be read.
    EXPECT_EQ(h.totals[0].count, 0);
    EXPECT_EQ(check_files(), "");
}

TEST_F(DiskScreensTest, CostsAreWrittenBackWithTheHistoryInStep) {
    add_two_jobs();
    hl::push_key(kEsc);
    jobs::run_general_information();
    hl::push_key(kEnter);
    type("", {kEnter, kEnter});
    type("640", {kF1});
    hl::push_key(kEsc);
    jobs::run_costs_estimates();
    data::JobRecord r;
    ASSERT_EQ(data::read_line("W940010", r), Status::kOk);
    EXPECT_EQ(r.billed.raw, 640 * 10000);
    EXPECT_EQ(r.estimated_cost.raw, 1200 * 10000);
    EXPECT_EQ(check_files(), "");

    // A new contract price moves the month's history with it, as the
    // General Information screen's change does: the check still passes.
    hl::push_key(kEnter);
    for (int i = 0; i < 4; ++i) hl::push_key(kBackspace);
    type("1750", {kF1});
    hl::push_key(kEsc);
    jobs::run_costs_estimates();
    data::HistoryRecord h;
    ASSERT_EQ(data::read_history("941", h), Status::kOk);
    EXPECT_EQ(h.totals[2].amount.raw, 1750 * 10000);
    ASSERT_EQ(data::read_line("W940010", r), Status::kOk);
    EXPECT_EQ(r.bid.raw, 1750 * 10000);
    EXPECT_EQ(check_files(), "");
}

// lwtool check on the directory after each contract-price change on the
// Costs & Estimates screen: the history followed the change, so the check
// passes, and the month's total is the new price.
TEST_F(DiskScreensTest, TheCheckPassesAfterAContractPriceChange) {
    add_two_jobs();
    hl::push_key(kEsc);
    jobs::run_general_information();
    struct Case {
        int downs;  // list rows below the first
        const char* code;
        const char* price;
        const char* month;
        std::size_t status;  // in kHistoryStatuses order
        std::int64_t total;
    };
    for (const Case& c : {Case{0, "W940010", "1750", "941", 2, 1750}, Case{1, "W940020", "95", "942", 0, 95},
                          Case{0, "W940010", "2", "941", 2, 2}}) {
        for (int i = 0; i < c.downs; ++i) hl::push_key(kDown);
        hl::push_key(kEnter);
        for (int i = 0; i < 7; ++i) hl::push_key(kBackspace);
        type(c.price, {kF1});
        hl::push_key(kEsc);
        jobs::run_costs_estimates();
        data::JobRecord r;
        ASSERT_EQ(data::read_line(c.code, r), Status::kOk);
        EXPECT_EQ(r.bid.raw, std::stoll(c.price) * 10000) << c.code;
        // The check starts its own index manager, on the closed files.
        ASSERT_EQ(data::close_job_files(), Status::kOk);
        ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
        const tools::CheckResult check = tools::check_data_dir();
        for (const std::string& p : check.problems) ADD_FAILURE() << c.code << " " << c.price << ": " << p;
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        ASSERT_EQ(data::open_job_files().status, Status::kOk);
        data::HistoryRecord h;
        ASSERT_EQ(data::read_history(c.month, h), Status::kOk);
        EXPECT_EQ(h.totals[c.status].amount.raw, c.total * 10000) << c.code << " " << c.price;
    }
}

// Lines of a job that lost its line 0 (a file written by hand, or by an
// older close-out): lwtool check names them, and Del on one of them asks
// the usual question and removes that job's lines, the program running on.
TEST_F(DiskScreensTest, AJobWithoutItsLineZeroIsReportedAndRemovedByDel) {
    const auto line = [](const char* code, const char* text, char status, int bid, int month, int year) {
        data::JobRecord r;
        r.code = code;
        r.description = data::padded_text(text, 39);
        r.status = status;
        r.bid = base::Money{bid * 10000LL};
        r.month = static_cast<std::int16_t>(month);
        r.day = static_cast<std::int16_t>(month ? 5 : 0);
        r.year = static_cast<std::int16_t>(year);
        return r;
    };
    for (const data::JobRecord& r : {line("W930010", "Brown kitchen", 'Y', 900, 10, 1993),
                                     line("W940011", "  left without its job", ' ', 0, 0, 0),
                                     line("W940012", "  a change order", 'Y', 200, 0, 0),
                                     line("W940020", "Jones porch", 'P', 800, 2, 1994)})
        ASSERT_EQ(data::add_line(r), Status::kOk) << r.code;
    const auto check_now = [] {
        // The check starts its own index manager, on the closed files.
        EXPECT_EQ(data::close_job_files(), Status::kOk);
        EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);
        const std::vector<std::string> problems = tools::check_data_dir().problems;
        EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        EXPECT_EQ(data::open_job_files().status, Status::kOk);
        return problems;
    };
    const std::vector<std::string> before = check_now();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0],
              "Jobs.KTB: line \"W940011\" (record 2) is a continuation line of job \"W94001\", which has no "
              "line 0: delete that job on the General Information screen");
    EXPECT_NE(before[1].find("line \"W940012\""), std::string::npos) << before[1];

    struct Ended {};
    widgets::set_program_end([](int) { throw Ended{}; });
    hl::push_key(kDown);  // the first line of the job without a line 0
    hl::push_key(kDel);
    type("Y");
    hl::push_key(kEsc);
    EXPECT_NO_THROW(jobs::run_general_information()) << hl::screen_text();
    widgets::reset_program_end();
    EXPECT_TRUE(shown_together({"Permanently delete job", "W94001?"}));
    EXPECT_EQ(all_lines().size(), 2u);
    data::JobRecord r;
    EXPECT_EQ(data::read_line("W940012", r), Status::kNotFound);
    EXPECT_EQ(check_files(), "");
    EXPECT_EQ(check_now(), std::vector<std::string>{});
}

// A flush that cannot write a header after the screen is reported, not lost.
TEST_F(DiskScreensTest, AFailedFlushIsReported) {
    int key_length = 0, handle = -1;
    std::int32_t keys = 0;
    // Fetches the descriptor of the open index, which the test needs in order to close it
    // directly.
    ASSERT_EQ(keyfile::index_info(data::job_file_numbers.job_numbers, key_length, keys, handle), Status::kOk);
    // JobNos.KTB was written and not flushed, and its descriptor goes away
    // behind the manager's back.
    keyfile::manager().index_files[static_cast<std::size_t>(data::job_file_numbers.job_numbers)].unflushed =
        true;
    ASSERT_EQ(::close(handle), 0);
    hl::push_key(kEsc);
    // The screen ends on Esc, the flush then fails, and the error screen waits for a key that the
    // script does not have. The exception marks that point, and the report is still there to be
    // read.
    EXPECT_THROW(jobs::run_general_information(), hl::ScriptExhausted);
    const std::string shown = hl::screen_text();
    EXPECT_NE(shown.find("File error 6"), std::string::npos) << shown;
    EXPECT_NE(shown.find("occured in JobEdit"), std::string::npos) << shown;
}

// A save on a full disk is told in a box with the line still on the screen
// as typed; the program goes on, and once room is made the same line is
// saved. Every line saved before is kept, and the files stay consistent.
TEST(DiskScreensFull, ASaveOnAFullDiskCanBeMadeAgainOnceThereIsRoom) {
    auto result = test_support::run_on_small_fs(64, [](const std::filesystem::path& d) -> std::string {
        test_support::ChangeDir cd(d);
        hl::reset();
        fill_colour_table(colour_table);
        data::reset_config();
        data::current_fiscal_year = 1994;
        if (keyfile::start_index_manager(3, 2) != Status::kOk || data::open_job_files().status != Status::kOk)
            return "files not opened";
        add_two_jobs();
        hl::push_key(kEsc);
        jobs::run_general_information();
        const std::vector<data::JobRecord> saved_before = all_lines();
        // Every free block taken, and no file may grow (the journal's room,
        // taken at the open, would hold the save): the next save cannot write
        // its first appended byte.
        {
            std::ofstream filler(d / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        keyfile::fa_limit_growth(0);
        struct Ended {};
        widgets::set_program_end([](int) { throw Ended{}; });
        jobs::JobFiles files = jobs::disk_job_files();
        std::vector<Status> adds;
        files.add_line = [&, add = files.add_line](const data::JobRecord& r) {
            adds.push_back(add(r));
            // The user makes room while the box is up.
            if (adds.back() == Status::kShortTransfer) {
                std::filesystem::remove(d / "filler");
                keyfile::fa_unlimit_growth();
            }
            return adds.back();
        };
        hl::reset();
        fill_colour_table(colour_table);
        hl::push_key(kIns);
        hl::push_key(kEnter);
        type("a job on a full disk", {kEnter});
        type("P", {kEnter});
        type("100", {kEnter, kEnter});
        type("01051994", {kEnter});  // the last field: the save
        hl::push_key(kEnter);        // the box
        hl::push_key(kF1);           // the same line saved again
        hl::push_key(kEsc);
        try {
            jobs::job_general_information(files);
        } catch (const Ended&) {
            widgets::reset_program_end();
            return "the program ended:\n" + hl::screen_text();
        }
        widgets::reset_program_end();
        if (adds != std::vector<Status>{Status::kShortTransfer, Status::kOk})
            return "the saves returned " + std::to_string(adds.size()) + " statuses, not -2 then 0";
        if (!shown_together({"The disk is full, so the change", "a job on a"}))
            return "no disk-full box over the line typed";
        if (base::Status flushed = data::flush_job_files(); flushed != Status::kOk)
            return "flush: " + base::to_string(flushed);
        std::vector<data::JobRecord> lines = all_lines();
        if (lines.size() != saved_before.size() + 1) return std::to_string(lines.size()) + " lines on file";
        for (const data::JobRecord& r : saved_before) {
            data::JobRecord now;
            if (data::read_line(r.code, now) != Status::kOk || !(now == r)) return r.code + " was not kept";
        }
        data::JobRecord added;
        if (data::read_line("W940030", added) != Status::kOk ||
            added.description != data::padded_text("a job on a full disk", 39))
            return "the line typed was not saved";
        const std::string problems = check_files();
        // Clean-up: nothing here is what the test checks.
        base::ignore_status(data::close_job_files());
        base::ignore_status(keyfile::end_index_manager());
        return problems;
    });
    if (!result.ran) GTEST_SKIP() << result.skip_reason;
    EXPECT_EQ(result.failure, "");
}

}  // namespace

namespace {

// The first bytes of each of the six files as they lie on disk, against the
// in-memory headers of the open files: after a save they must be the same.
std::string headers_behind() {
    // Returns the names of the files whose headers differ, with a note if the marker file exists;
    // an empty string means that disk and memory agree.
    std::string out;
    for (const data::FileSpec& f : data::kJobFileSpecs) {
        const std::string disk = test_support::read_file(f.name);
        // The spec holds a pointer to a member, which picks this file's open number out of the
        // shared set of numbers.
        const int n = data::job_file_numbers.*f.number;
        // One buffer serves both kinds of file, so an index header must not be longer than a data
        // header.
        std::uint8_t memory[keyfile::kDataHeaderBytes] = {};
        std::size_t bytes = keyfile::kIndexHeaderBytes;
        if (f.kind == data::FileKind::kData) {
            keyfile::encode_data_header(keyfile::manager().data_files[static_cast<std::size_t>(n)].hdr,
                                        memory);
            bytes = keyfile::kDataHeaderBytes;
        } else {
            keyfile::encode_index_header(keyfile::manager().index_files[static_cast<std::size_t>(n)].st.hdr,
                                         memory);
        }
        // Only the header bytes are compared. A file shorter than its header counts as different,
        // because compare also takes the lengths into account.
        if (disk.compare(0, bytes, reinterpret_cast<const char*>(memory), bytes) != 0)
            out += f.name + std::string(" ");
    }
    if (std::filesystem::exists(data::kUnflushedMarkName))
        out += "and the mark of unflushed changes is there";
    return out;
}

TEST_F(DiskScreensTest, EverySaveLeavesTheHeadersOnDiskAsTheyAreInMemory) {
    jobs::JobFiles files = jobs::disk_job_files();
    std::vector<std::string> after;  // what headers_behind gave after each save
    // Wraps a save so that the headers are examined right after it returns, before the screen goes
    // on and a later flush could hide a delay. The status is handed on unchanged, so the screen
    // behaves as usual.
    const auto checked = [&after](auto save) {
        // The original save is captured by value, since the wrapper is assigned over the very
        // member it came from; a reference to that member would make it call itself. The result
        // list is shared by reference.
        return [&after, save](const auto&... args) {
            const Status rc = save(args...);
            after.push_back(headers_behind());
            return rc;
        };
    };
    files.add_line = checked(files.add_line);
    files.change_line = checked(files.change_line);
    files.delete_job = checked(files.delete_job);
    files.update_record = checked(files.update_record);
    add_two_jobs();
    hl::push_key(kEnter);  // W94001 from "P" to "N"
    type("", {kEnter});
    type("N", {kF1});
    for (int i = 0; i < 3; ++i) hl::push_key(kDown);
    hl::push_key(kDel);  // W94002 deleted
    type("Y");
    hl::push_key(kEsc);
    // Takes the wrapped set of functions as an argument, so that the saves made on this screen
    // pass through the checks.
    jobs::job_general_information(files);
    hl::push_key(kEnter);  // the billed amount of W94001
    type("", {kEnter, kEnter});
    type("640", {kF1});
    hl::push_key(kEsc);
    jobs::job_costs_estimates(files);
    // The count comes first because the loop below would pass on an empty list if no save had gone
    // through the wrappers.
    EXPECT_EQ(after.size(), 4u + 1 + 1 + 1);  // four lines added, a change, a delete, a Costs update
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], "") << "save " << i;
}

}  // namespace
