// The rebuild of the job files: packing, the indexes and history made again,
// the recovery of a directory whose last run stopped part way, and failures
// that must leave Jobs.KTB as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/byte_order.h"
#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/rebuild.h"
#include "data/unflushed_marker.h"
#include "job_line.h"
#include "keyfile/file_access.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "keyfile/manager_state.h"
#include "support/job_dir.h"
#include "support/small_fs.h"
#include "support/temp_dir.h"
#include "tools/sample.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
using core_test::line;
using test_support::read_file;

data::RebuildResult rebuild(data::RebuildMode mode) {
    EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    const data::RebuildResult r = data::rebuild_job_files({.mode = mode});
    EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);
    return r;
}

std::string sample(std::int64_t lines, std::uint64_t seed) {
    std::string error;
    tools::write_sample({.lines = lines, .last_year = 1996, .seed = seed}, error);
    return error;
}

// Runs f on the open job files and closes them.
template <typename F>
void with_files(F f) {
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::open_job_files().status, Status::kOk);
    f();
    ASSERT_EQ(data::close_job_files(), Status::kOk);
    ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
}

class Rebuild : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
    void TearDown() override {
        keyfile::reset_index_manager();
        data::reset_unflushed_mark();
    }
    keyfile::DataHeader jobs_header() {
        const std::string bytes = read_file(dir / "Jobs.KTB");
        return keyfile::decode_data_header(reinterpret_cast<const std::uint8_t*>(bytes.data()));
    }
};

TEST_F(Rebuild, AfterDeletingThreeJobsJobsKtbHoldsTheLiveRecordsPacked) {
    ASSERT_EQ(sample(300, 4), "");
    std::vector<std::string> gone;
    with_files([&] {
        std::string key;
        data::JobRecord r;
        ASSERT_EQ(data::step_line(data::LineStep::kFirst, key, r), Status::kOk);
        for (int i = 0; i < 3; ++i) {
            gone.push_back(r.code.substr(0, 6));
            ASSERT_EQ(data::delete_job(gone.back()), Status::kOk);
            key = gone.back() + "9";
            ASSERT_EQ(data::step_line(data::LineStep::kAtOrAfter, key, r), Status::kOk);
        }
    });
    const auto before = test_support::lines_on_file();
    const std::string old_jobs = read_file(dir / "Jobs.KTB");
    const data::RebuildResult r = rebuild(data::RebuildMode::kPack);
    ASSERT_EQ(r.status, Status::kOk) << data::rebuild_failure_text(r);
    const auto live = static_cast<std::uintmax_t>(before.size());
    EXPECT_EQ(r.lines, static_cast<std::int64_t>(live));
    EXPECT_EQ(r.freed_records, 300 - static_cast<std::int64_t>(live));
    EXPECT_TRUE(r.damaged_records.empty());
    EXPECT_EQ(fs::file_size(dir / "Jobs.KTB"), 32 + 109 * live);
    EXPECT_EQ(jobs_header().first_free, 0u);
    EXPECT_EQ(jobs_header().live_count, live);
    EXPECT_EQ(jobs_header().next_record, live + 1);
    EXPECT_EQ(test_support::lines_on_file(), before);
    EXPECT_EQ(read_file(dir / "Jobs.bak"), old_jobs) << "Jobs.bak keeps the old file whole";
    EXPECT_FALSE(fs::exists(dir / data::kRebuildTempName));
    EXPECT_FALSE(fs::exists(dir / data::kUnflushedMarkName));
    EXPECT_EQ(test_support::check_findings(), "");
    for (const std::string& job : gone) EXPECT_EQ(before.count(job + "0"), 0u);
}

TEST_F(Rebuild, AJobWhoseJobNosKeyWasLostCountsAgain) {
    ASSERT_EQ(sample(120, 2), "");
    const auto [jobs, lines] = test_support::jobs_and_lines();
    with_files([] {
        std::string key;
        std::int32_t record = 0;
        ASSERT_EQ(keyfile::next_key(data::job_file_numbers.job_numbers, key, record), Status::kOk);
        ASSERT_EQ(keyfile::delete_key(data::job_file_numbers.job_numbers, key), Status::kOk);
    });
    // The lost key leaves JobNos.KTB and JobDate.KTB at odds: the open refuses them.
    EXPECT_EQ(test_support::jobs_and_lines(), std::pair(-1, -1));
    const data::RebuildResult r = rebuild(data::RebuildMode::kPack);
    ASSERT_EQ(r.status, Status::kOk) << data::rebuild_failure_text(r);
    EXPECT_EQ(r.jobs, jobs);
    EXPECT_EQ(test_support::jobs_and_lines(), std::pair(jobs, lines));
    EXPECT_EQ(test_support::check_findings(), "");
}

// Two lines of one job count 2 records and 1 job; a line with a status and
// no date is posted under " 00", as the job editor posts it.
TEST_F(Rebuild, LinesJobsAndTheHistoryOfLinesWithoutADate) {
    test_support::add_lines({line("W960010", 'P', 2'000'000, 0, 0), line("W960011", 'Y', 500'000, 0, 0),
                             line("W960020", 'L', 0, 0, 0), line("W960030", 'C', 9'000'000, 3, 1996)});
    const data::RebuildResult r = rebuild(data::RebuildMode::kPack);
    ASSERT_EQ(r.status, Status::kOk) << data::rebuild_failure_text(r);
    EXPECT_EQ(r.lines, 4);
    EXPECT_EQ(r.jobs, 3);
    EXPECT_EQ(r.history_months, 2);  // " 00" and 963; the "L" line posts nothing
    with_files([] {
        data::HistoryRecord h;
        ASSERT_EQ(data::read_history(" 00", h), Status::kOk);
        EXPECT_EQ(h.totals[2].count, 1);  // "P", line 0
        EXPECT_EQ(h.totals[2].amount.raw, 2'000'000);
        EXPECT_EQ(h.totals[0].count, 0);  // "Y", a continuation line counts no job
        EXPECT_EQ(h.totals[0].amount.raw, 500'000);
        EXPECT_EQ(data::read_history("963", h), Status::kOk);
    });
    EXPECT_EQ(test_support::check_findings(), "");
}

// A recovery reads every whole slot up to the file's length and keeps only
// job lines: a freed record, a torn one, a second copy of a code and a torn
// tail are left out, the damaged ones counted.
TEST_F(Rebuild, RecoveryKeepsTheJobLinesOfEverySlot) {
    test_support::add_lines({line("W960010", 'P', 100, 1, 1996), line("W960020", 'N', 200, 2, 1996),
                             line("W960030", 'Y', 300, 3, 1996), line("W960040", 'C', 400, 4, 1996)});
    std::string jobs = read_file(dir / "Jobs.KTB");
    const auto slot = [&](int n) { return jobs.substr(32 + 109 * static_cast<std::size_t>(n - 1), 109); };
    std::string freed = slot(2);
    base::put24(reinterpret_cast<std::uint8_t*>(freed.data()), 0);  // a link ending the chain
    std::string torn = slot(3);
    torn[46] = 'Q';  // no status of the program
    jobs.replace(32 + 109, 109, freed);
    jobs.replace(32 + 218, 109, torn);
    // Past the header: a second copy of W960040, a new line, a torn tail.
    jobs += slot(4) + data::encode_job(line("W960050", 'P', 500, 5, 1996)) + slot(1).substr(0, 50);
    test_support::write_file(dir / "Jobs.KTB", jobs);
    ASSERT_TRUE(data::ended_uncleanly(data::inspect_data_dir()));
    const data::RebuildResult r = rebuild(data::RebuildMode::kRecover);
    ASSERT_EQ(r.status, Status::kOk) << data::rebuild_failure_text(r);
    EXPECT_EQ(r.lines, 3);  // W960010, W960040, W960050
    EXPECT_EQ(r.freed_records, 1);
    EXPECT_EQ(r.damaged_records, (std::vector<std::uint32_t>{3, 5, 7}));
    EXPECT_EQ(data::damaged_records_text(r), "3 damaged records were left out; they are kept in Jobs.bak");
    EXPECT_EQ(read_file(dir / "Jobs.bak"), jobs);
    const auto on_file = test_support::lines_on_file();
    EXPECT_EQ(on_file.size(), 3u);
    EXPECT_EQ(on_file.count("W960050"), 1u);
    EXPECT_EQ(test_support::check_findings(), "");
}

// Codes at both ends of each letter's range, in either case, are told apart;
// their second copies are left out.
TEST_F(Rebuild, RecoveryTellsCodesOfEveryLetterAndCaseApart) {
    const char* codes[] = {"A000000", "a000000", "Z999999", "z999999", "A999999", "z000000"};
    std::vector<data::JobRecord> lines;
    for (const char* code : codes) lines.push_back(line(code, 'P', 100, 1, 1996));
    test_support::add_lines(lines);
    std::string jobs = read_file(dir / "Jobs.KTB");
    const auto slot = [&](int n) { return jobs.substr(32 + 109 * static_cast<std::size_t>(n - 1), 109); };
    jobs += slot(2) + slot(4);  // second copies of a000000 and z999999
    test_support::write_file(dir / "Jobs.KTB", jobs);
    const data::RebuildResult r = rebuild(data::RebuildMode::kRecover);
    ASSERT_EQ(r.status, Status::kOk) << data::rebuild_failure_text(r);
    EXPECT_EQ(r.lines, 6);
    EXPECT_EQ(r.damaged_records, (std::vector<std::uint32_t>{7, 8}));
    EXPECT_EQ(test_support::lines_on_file().size(), 6u);
}

// A delete of a job stopped after its first line in a run without the journal
// (an older one): the mark names the job, and
// the recovery finishes the delete rather than keep half of it.
TEST_F(Rebuild, ADeleteCutOffIsFinished) {
    test_support::add_lines({line("W960010", 'P', 100, 1, 1996), line("W960011", ' ', 0, 0, 0),
                             line("W960012", ' ', 0, 0, 0), line("W960020", 'N', 200, 2, 1996)});
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::open_job_files({.journal = false}).status, Status::kOk);
    ASSERT_EQ(data::mark_job_delete("W96001"), Status::kOk);
    ASSERT_EQ(
        keyfile::delete_record(data::job_file_numbers.job_codes, data::job_file_numbers.jobs, "W960010"),
        Status::kOk);
    keyfile::reset_index_manager();  // the process ends here, no header written
    data::reset_unflushed_mark();
    EXPECT_EQ(data::marked_job_delete(), "W96001");
    const data::RebuildResult r = rebuild(data::RebuildMode::kRecover);
    ASSERT_EQ(r.status, Status::kOk) << data::rebuild_failure_text(r);
    EXPECT_EQ(r.deleted_lines, 2);
    EXPECT_EQ(r.freed_records, 1);
    const auto on_file = test_support::lines_on_file();
    ASSERT_EQ(on_file.size(), 1u);
    EXPECT_EQ(on_file.begin()->first, "W960020");
    EXPECT_EQ(test_support::check_findings(), "");
}

// The indexes cannot be written (no file of the index manager may grow past
// temp.KTB's header; the packed lines themselves are not its writes):
// Jobs.KTB stays as it was,
// the mark stays, and a rebuild with room brings everything back.
TEST_F(Rebuild, AFailureOnceTheIndexesAreBegunLeavesJobsKtbAndTheMark) {
    ASSERT_EQ(sample(200, 6), "");
    const auto before = test_support::lines_on_file();
    const std::string old_jobs = read_file(dir / "Jobs.KTB");
    keyfile::fa_limit_growth(32);
    const data::RebuildResult failed = rebuild(data::RebuildMode::kPack);
    keyfile::fa_unlimit_growth();
    EXPECT_EQ(failed.status, Status::kShortTransfer);
    EXPECT_FALSE(failed.indexes_usable);
    EXPECT_EQ(
        data::rebuild_failure_text(failed),
        "The rebuild stopped: YTD.KTB could not be written or read (error -2, the disk is full). Jobs.KTB is "
        "as it was, but its indexes and the history are not complete: make room on the disk and rebuild the "
        "indexes again.");
    EXPECT_EQ(read_file(dir / "Jobs.KTB"), old_jobs);
    EXPECT_FALSE(fs::exists(dir / data::kRebuildTempName));
    EXPECT_TRUE(data::ended_uncleanly(data::inspect_data_dir()));
    const data::RebuildResult r = rebuild(data::RebuildMode::kRecover);
    ASSERT_EQ(r.status, Status::kOk) << data::rebuild_failure_text(r);
    EXPECT_EQ(test_support::lines_on_file(), before);
    EXPECT_EQ(test_support::check_findings(), "");
}

// A disk too full for temp.KTB: the rebuild stops before any file is
// replaced and says so; everything is as it was and usable, and the rebuild
// runs once there is room.
TEST(RebuildDiskFull, TempKtbThatDoesNotFitChangesNothing) {
    const auto r = test_support::run_on_small_fs(256, [](const fs::path& dir) -> std::string {
        test_support::ChangeDir cd(dir);
        if (const std::string e = sample(600, 8); !e.empty()) return "sample: " + e;
        const auto before = test_support::lines_on_file();
        const std::string old_jobs = read_file(dir / "Jobs.KTB");
        // Fill the disk, leaving less room than temp.KTB needs.
        {
            std::string block(4096, 'x');
            std::FILE* f = std::fopen((dir / "filler").c_str(), "wb");
            while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
            }
            std::fclose(f);
            fs::resize_file(dir / "filler", fs::file_size(dir / "filler") - 3 * 4096);
        }
        const data::RebuildResult failed = rebuild(data::RebuildMode::kPack);
        if (failed.status != Status::kShortTransfer) return "status " + base::to_string(failed.status);
        if (failed.failed_file != data::kRebuildTempName) return "failed file " + failed.failed_file;
        if (!failed.indexes_usable) return "the indexes were touched";
        if (data::rebuild_failure_text(failed).find("Jobs.KTB and its indexes are as they were.") ==
            std::string::npos)
            return data::rebuild_failure_text(failed);
        if (read_file(dir / "Jobs.KTB") != old_jobs) return "Jobs.KTB changed";
        if (fs::exists(dir / data::kRebuildTempName)) return "temp.KTB left";
        if (data::ended_uncleanly(data::inspect_data_dir())) return "the directory is not clean";
        if (const std::string f = test_support::check_findings(); !f.empty())
            return "after the failure:\n" + f;
        fs::remove(dir / "filler");
        const data::RebuildResult ok = rebuild(data::RebuildMode::kPack);
        if (ok.status != Status::kOk) return data::rebuild_failure_text(ok);
        if (test_support::lines_on_file() != before) return "lines changed";
        return test_support::check_findings();
    });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
}

}  // namespace
