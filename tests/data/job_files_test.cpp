/*
 * Exercises the job files as a whole in a temporary directory: lines are added, read, changed and
 * deleted while the tests watch the line file, its three indexes and the month history move
 * together. The fixture starts the index manager, then opens the six files, and shuts down in the
 * reverse order. Its helpers read counts, keys and records back from the files, and
 * expect_history_matches_lines computes the months anew from the lines on file. Tests that look at
 * or alter the files on disk close them first and open them again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "base/status.h"
#include "data/history_check.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "job_line.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "support/temp_dir.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using base::Money;
using data::HistoryRecord;
using data::job_file_numbers;
using data::JobFileNumbers;
using data::JobRecord;

using core_test::line;

class JobFiles : public ::testing::Test {
protected:
    // dir has to stay ahead of cd, which is built from its path. Members are destroyed in reverse
    // order, so cd goes first.
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
    // The result of SetUp's open is kept, so that the first test can see which files it created.
    data::OpenResult opened;

    // The index manager has to run before the files are opened. A failed ASSERT here makes
    // googletest skip the test body, so no test runs on files that did not open.
    void SetUp() override {
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        opened = data::open_job_files();
        ASSERT_EQ(opened.status, Status::kOk);
    }
    // The files may be closed by the test already.
    void TearDown() override {
        base::ignore_status(data::close_job_files());
        base::ignore_status(keyfile::end_index_manager());
    }

    // The argument is a pointer to member, such as &JobFileNumbers::job_dates. The file number is
    // looked up in job_file_numbers at each call, so it is the current one after a reopen. The
    // length and handle that index_info also fills in are not used.
    std::int32_t key_count(int JobFileNumbers::*index) {
        int length = 0;
        std::int32_t count = 0;
        int handle = 0;
        EXPECT_EQ(keyfile::index_info(job_file_numbers.*index, length, count, handle), Status::kOk);
        return count;
    }
    // Counts live records: when a job of three lines is deleted from a file of four, this gives 1.
    std::int32_t record_count(int JobFileNumbers::*file) {
        int length = 0;
        std::int32_t count = 0;
        int handle = 0;
        EXPECT_EQ(keyfile::data_info(job_file_numbers.*file, length, count, handle), Status::kOk);
        return count;
    }
    // A key missing among others and an index without any keys both give false, since only kOk
    // counts as found.
    bool has_key(int JobFileNumbers::*index, const std::string& key) {
        std::int32_t recno = 0;
        return keyfile::find_key(job_file_numbers.*index, key, recno) == Status::kOk;
    }
    // Records a test failure when the month has no record, so a check on the result also proves
    // that the record exists. A test that expects no record has to call read_history itself.
    HistoryRecord month(const std::string& key) {
        HistoryRecord h;
        EXPECT_EQ(data::read_history(key, h), Status::kOk) << key;
        return h;
    }
    // Every line on file, in job-code order.
    std::vector<JobRecord> all_lines() {
        std::vector<JobRecord> out;
        std::string key;
        JobRecord r;
        // The loop ends at the first status other than kOk, whether that is the end of the index
        // or an error.
        for (Status rc = data::step_line(data::LineStep::kFirst, key, r); rc == Status::kOk;
             rc = data::step_line(data::LineStep::kNext, key, r)) {
            out.push_back(r);
        }
        return out;
    }
    // Reads through the month index, so the records come in key order. Two results, taken before
    // and after an operation, can then be compared directly.
    std::vector<HistoryRecord> all_months() {
        std::vector<HistoryRecord> out;
        std::string key;
        std::string rec(data::kHistoryRecordSize, ' ');
        for (Status rc =
                 keyfile::read_first(job_file_numbers.history_months, job_file_numbers.history, key, rec);
             rc == Status::kOk;
             rc = keyfile::read_next(job_file_numbers.history_months, job_file_numbers.history, key, rec)) {
            out.push_back(data::decode_history(rec));
        }
        return out;
    }
    // The stored history equals what the lines on file give.
    void expect_history_matches_lines() {
        std::vector<std::string> problems;
        const auto expected = data::history_of_lines(all_lines(), problems);
        EXPECT_TRUE(problems.empty());
        // Without a third argument compare_history applies the exact rule, so totals that no line
        // accounts for are reported. Months left behind with nothing but zeros are accepted.
        for (const auto& d : data::compare_history(expected, all_months()).differences) {
            ADD_FAILURE() << d;
        }
    }
};

TEST_F(JobFiles, StartInAnEmptyDirectoryCreatesTheSixFiles) {
    EXPECT_EQ(opened.created.size(), 6u);
    EXPECT_TRUE(opened.job_index_created);
    // Starting from -1 shows that the zeros were set by the call.
    std::int32_t jobs = -1;
    std::int32_t lines = -1;
    EXPECT_EQ(data::count_jobs_and_lines(jobs, lines), Status::kOk);
    EXPECT_EQ(jobs, 0);
    EXPECT_EQ(lines, 0);
    // The files are checked on disk afterwards; the check itself tells a failed close.
    base::ignore_status(data::close_job_files());
    // Without records a data file is just its 32-byte header, while a new index already takes 1024
    // bytes.
    const std::pair<const char*, std::uintmax_t> sizes[] = {{"Jobs.KTB", 32},     {"JobNdx.KTB", 1024},
                                                            {"JobNos.KTB", 1024}, {"JobDate.KTB", 1024},
                                                            {"YTD.KTB", 32},      {"YTDndx.KTB", 1024}};
    for (const auto& [name, size] : sizes) {
        EXPECT_EQ(fs::file_size(dir / name), size) << name;
    }
    // After the S comes the record length, low byte first: 6d 00 is 109 and, for YTD.KTB, 2c 00 is
    // 44. The s suffix is needed because a plain C string would end at the zero byte.
    EXPECT_EQ(test_support::read_file(dir / "Jobs.KTB").substr(0, 3), "S\x6d\x00"s);
    EXPECT_EQ(test_support::read_file(dir / "YTD.KTB").substr(0, 3), "S\x2c\x00"s);
    // Byte 10 of an index holds its key length. A date key has 17 bytes: eight for the date, seven
    // for the line's code and two blanks.
    EXPECT_EQ(test_support::read_file(dir / "JobDate.KTB")[10], 17);
    // Opened again, nothing is created.
    opened = data::open_job_files();
    EXPECT_EQ(opened.status, Status::kOk);
    EXPECT_TRUE(opened.created.empty());
    EXPECT_FALSE(opened.job_index_created);
}

TEST_F(JobFiles, MonthsOfJanuary94AndOctober93SideBySide) {
    ASSERT_EQ(data::add_line(line("W940010", 'P', 1000000, 1, 1994)), Status::kOk);
    ASSERT_EQ(data::add_line(line("W930070", 'N', 2500000, 10, 1993)), Status::kOk);
    // The index holds keys of four bytes, so January needs its blank here, while read_history
    // below is given "941" without it.
    EXPECT_TRUE(has_key(&JobFileNumbers::history_months, "941 "));
    EXPECT_TRUE(has_key(&JobFileNumbers::history_months, "9310"));
    EXPECT_EQ(month("941").totals[2], (data::StatusTotal{1, Money{1000000}}));
    EXPECT_EQ(month("9310").totals[1], (data::StatusTotal{1, Money{2500000}}));
    EXPECT_TRUE(has_key(&JobFileNumbers::job_numbers, "W940010"));
    EXPECT_TRUE(has_key(&JobFileNumbers::job_dates, "19940112W940010  "));
    expect_history_matches_lines();
}

TEST_F(JobFiles, StatusChangeInTheSameMonthMovesBetweenColumns) {
    const JobRecord old_r = line("W940010", 'P', 1000000, 3, 1993);
    ASSERT_EQ(data::add_line(old_r), Status::kOk);
    JobRecord read;
    ASSERT_EQ(data::read_line("W940010", read), Status::kOk);
    ASSERT_EQ(read, old_r);
    JobRecord new_r = read;
    new_r.status = 'Y';
    // change_line takes the line as it was read and the line as it should become. From the two it
    // can take the old share out of column P and put the new one into column Y.
    ASSERT_EQ(data::change_line(read, new_r), Status::kOk);
    const HistoryRecord h = month("933");
    EXPECT_EQ(h.totals[0], (data::StatusTotal{1, Money{1000000}}));  // Y
    EXPECT_EQ(h.totals[2], (data::StatusTotal{0, Money{0}}));        // P
    EXPECT_EQ(record_count(&JobFileNumbers::history), 1);            // rewritten, not added again
    ASSERT_EQ(data::read_line("W940010", read), Status::kOk);
    EXPECT_EQ(read.status, 'Y');
}

TEST_F(JobFiles, DateChangeMovesTheHistoryAndTheDateKey) {
    const JobRecord old_r = line("W930010", 'P', 500, 3, 1993);
    ASSERT_EQ(data::add_line(old_r), Status::kOk);
    ASSERT_EQ(data::add_line(line("W930020", 'N', 0, 5, 1993)), Status::kOk);  // the last record written
    JobRecord read;
    ASSERT_EQ(data::read_line("W930010", read), Status::kOk);
    JobRecord new_r = read;
    new_r.month = 4;
    ASSERT_EQ(data::change_line(read, new_r), Status::kOk);
    // March keeps its record after the 500 has left it; only the totals go back to zero.
    EXPECT_TRUE(data::is_all_zero(month("933")));
    EXPECT_EQ(month("934").totals[2], (data::StatusTotal{1, Money{500}}));
    EXPECT_FALSE(has_key(&JobFileNumbers::job_dates, "19930312W930010"));
    EXPECT_TRUE(has_key(&JobFileNumbers::job_dates, "19930412W930010"));
    EXPECT_EQ(key_count(&JobFileNumbers::job_dates), 2);
    // The new date key leads to the line's own record.
    std::int32_t line_record = 0;
    std::int32_t date_record = 0;
    ASSERT_EQ(keyfile::find_key(job_file_numbers.job_codes, "W930010", line_record), Status::kOk);
    ASSERT_EQ(
        keyfile::find_key(job_file_numbers.job_dates, data::padded_text("19930412W930010", 17), date_record),
        Status::kOk);
    // W930020 was written last, so a date key made with the number of the last record would still
    // be found but lead to the wrong line. That is why the record numbers are compared.
    EXPECT_EQ(date_record, line_record);
    expect_history_matches_lines();
}

TEST_F(JobFiles, LoggedJobPostsNothingButItsChangeCreatesAnEmptyMonth) {
    JobRecord logged = line("W940020", 'L', 0, 0, 0);
    ASSERT_EQ(data::add_line(logged), Status::kOk);
    // A logged line posts nothing, so the add does not even create a month record.
    EXPECT_EQ(record_count(&JobFileNumbers::history), 0);
    // The editor dates it while it stays logged.
    JobRecord read;
    ASSERT_EQ(data::read_line("W940020", read), Status::kOk);
    JobRecord dated = read;
    dated.month = 5;
    dated.year = 1994;
    ASSERT_EQ(data::change_line(read, dated), Status::kOk);
    // The change writes both the new month and the old dateless one, although both postings are
    // zero. month() would fail if either record were missing.
    EXPECT_TRUE(data::is_all_zero(month("945")));
    EXPECT_TRUE(data::is_all_zero(month(" 00")));
    expect_history_matches_lines();
}

TEST_F(JobFiles, DeletingAThreeLineJobRemovesEverythingAndLeavesNoNegativeCounts) {
    ASSERT_EQ(data::add_line(line("W940030", 'C', 700000, 6, 1994)), Status::kOk);
    ASSERT_EQ(data::add_line(line("W940031", ' ', 0, 0, 0)), Status::kOk);
    ASSERT_EQ(data::add_line(line("W940032", 'C', 20000, 0, 0)), Status::kOk);  // priced continuation
    ASSERT_EQ(data::add_line(line("W940040", 'P', 0, 6, 1994)), Status::kOk);   // another job, zero bid
    EXPECT_EQ(key_count(&JobFileNumbers::job_codes), 4);
    EXPECT_EQ(key_count(&JobFileNumbers::job_numbers), 2);
    EXPECT_EQ(key_count(&JobFileNumbers::job_dates), 2);
    EXPECT_EQ(month("946").totals[2], (data::StatusTotal{1, Money{0}}));  // a zero bid counts
    // The priced continuation line counts in its job's month.
    EXPECT_EQ(month("946").totals[3], (data::StatusTotal{1, Money{720000}}));
    expect_history_matches_lines();

    // delete_job takes the six-character job number, without the digit of the line.
    ASSERT_EQ(data::delete_job("W94003"), Status::kOk);
    EXPECT_EQ(record_count(&JobFileNumbers::jobs), 1);
    EXPECT_EQ(key_count(&JobFileNumbers::job_codes), 1);
    EXPECT_EQ(key_count(&JobFileNumbers::job_numbers), 1);
    EXPECT_EQ(key_count(&JobFileNumbers::job_dates), 1);
    // W940040 follows directly after the last deleted line in code order, so the delete has to
    // stop just before it.
    EXPECT_TRUE(has_key(&JobFileNumbers::job_codes, "W940040"));
    const HistoryRecord june = month("946");
    EXPECT_EQ(june.totals[3], (data::StatusTotal{0, Money{0}}));
    EXPECT_EQ(june.totals[2], (data::StatusTotal{1, Money{0}}));
    HistoryRecord none;
    // The undated line W940032 was posted under its job's June, so no dateless month was ever
    // created.
    EXPECT_EQ(data::read_history(" 00", none), Status::kNotFound);
    expect_history_matches_lines();

    EXPECT_EQ(data::delete_job("W99999"), Status::kNotFound);
    ASSERT_EQ(data::delete_job("W94004"), Status::kOk);
    EXPECT_TRUE(data::is_all_zero(month("946")));
    // An unknown job gives kNotFound while other jobs are on file, but kEmptyIndex once the last
    // one is gone. A caller has to expect both.
    EXPECT_EQ(data::delete_job("W94004"), Status::kEmptyIndex);
}

// A line 0 that changes month takes its job's priced lines along; when one
// of those postings cannot be made, everything is as it was.
TEST_F(JobFiles, ALineZeroChangingMonthMovesItsPricedLinesOrNothing) {
    ASSERT_EQ(data::add_line(line("K270060", 'Y', 970000, 10, 2026)), Status::kOk);
    ASSERT_EQ(data::add_line(line("K270061", 'Y', 45000, 0, 0)), Status::kOk);  // a change order
    ASSERT_EQ(data::add_line(line("K270062", ' ', 0, 0, 0)), Status::kOk);
    // 970000 + 45000 = 1015000, and the count is 1 because a change order is not a job of its own.
    EXPECT_EQ(month("2610").totals[0], (data::StatusTotal{1, Money{1015000}}));
    JobRecord first;
    ASSERT_EQ(data::read_line("K270060", first), Status::kOk);
    JobRecord november = first;
    november.month = 11;

    // November can take line 0's bid but not the change order's as well.
    ASSERT_EQ(data::post_history({"2611", 'Y', Money{INT64_MAX - 970000}, 0}), Status::kOk);
    const std::vector<HistoryRecord> months_before = all_months();
    EXPECT_EQ(data::change_line(first, november), Status::kHistoryOverflow);
    EXPECT_EQ(all_months(), months_before);
    JobRecord now;
    ASSERT_EQ(data::read_line("K270060", now), Status::kOk);
    EXPECT_EQ(now, first);
    // The date index has to agree with the unchanged line: the October key is still there and no
    // November key was added.
    EXPECT_TRUE(has_key(&JobFileNumbers::job_dates, data::job_date_key(first)));
    EXPECT_FALSE(has_key(&JobFileNumbers::job_dates, data::job_date_key(november)));

    // Takes the filler out again, so that November is at zero and the same change now goes
    // through.
    ASSERT_EQ(data::post_history({"2611", 'Y', Money{-(INT64_MAX - 970000)}, 0}), Status::kOk);
    ASSERT_EQ(data::read_line("K270060", first), Status::kOk);
    ASSERT_EQ(data::change_line(first, november), Status::kOk);
    EXPECT_EQ(month("2610").totals[0], (data::StatusTotal{}));
    EXPECT_EQ(month("2611").totals[0], (data::StatusTotal{1, Money{1015000}}));
    expect_history_matches_lines();
}

// A line 0 added for continuation lines that lost theirs takes their bids
// into its month: the history stays what the lines give.
TEST_F(JobFiles, ALineZeroAddedForLoneLinesTakesTheirBidsIntoItsMonth) {
    ASSERT_EQ(data::add_line(line("W940011", ' ', 0, 0, 0)), Status::kOk);
    ASSERT_EQ(data::add_line(line("W940012", 'Y', 20000, 0, 0)), Status::kOk);
    EXPECT_EQ(month(" 00").totals[0], (data::StatusTotal{0, Money{20000}}));
    expect_history_matches_lines();
    ASSERT_EQ(data::add_line(line("W940010", 'Y', 500000, 2, 1994)), Status::kOk);
    EXPECT_EQ(month(" 00").totals[0], (data::StatusTotal{}));
    EXPECT_EQ(month("942").totals[0], (data::StatusTotal{1, Money{520000}}));
    expect_history_matches_lines();
}

TEST_F(JobFiles, DatelessLineGoesUnderBlankZeroZero) {
    const JobRecord r = line("W000010", 'N', 300, 0, 0);
    EXPECT_EQ(data::date_key_of(r), "00000000");
    ASSERT_EQ(data::add_line(r), Status::kOk);
    EXPECT_EQ(month(" 00").totals[1], (data::StatusTotal{1, Money{300}}));
    EXPECT_TRUE(has_key(&JobFileNumbers::job_dates, "00000000W000010"));
}

TEST_F(JobFiles, DuplicateLineIsRefusedAndChangesNothing) {
    ASSERT_EQ(data::add_line(line("W940010", 'P', 100, 1, 1994)), Status::kOk);
    // The second add differs in status, bid and month. Had any of it been posted, February would
    // have a record and the history count below would be 2.
    EXPECT_EQ(data::add_line(line("W940010", 'Y', 900, 2, 1994)), Status::kDuplicate);
    EXPECT_EQ(record_count(&JobFileNumbers::jobs), 1);
    EXPECT_EQ(record_count(&JobFileNumbers::history), 1);
    expect_history_matches_lines();
}

// A posting that would overflow a month's total is refused; the line, its
// keys and the history stay as they were.
TEST_F(JobFiles, AnAddOrChangeThatCannotBePostedLeavesEverythingAsItWas) {
    // This is 2^62. One such bid fits into a month, but two make 2^63, one more than the largest
    // 64-bit value.
    constexpr std::int64_t half = std::numeric_limits<std::int64_t>::max() / 2 + 1;
    ASSERT_EQ(data::add_line(line("W940010", 'P', half, 4, 1994)), Status::kOk);
    ASSERT_EQ(data::add_line(line("W940020", 'P', half, 3, 1994)), Status::kOk);
    const auto months_before = all_months();

    // April already holds one half, so this add must be refused and leave neither a record nor a
    // key in any of the three indexes.
    EXPECT_EQ(data::add_line(line("W940030", 'P', half, 4, 1994)), Status::kHistoryOverflow);
    EXPECT_EQ(record_count(&JobFileNumbers::jobs), 2);
    EXPECT_FALSE(has_key(&JobFileNumbers::job_codes, "W940030"));
    EXPECT_FALSE(has_key(&JobFileNumbers::job_numbers, "W940030"));
    EXPECT_EQ(key_count(&JobFileNumbers::job_dates), 2);

    JobRecord read;
    ASSERT_EQ(data::read_line("W940020", read), Status::kOk);
    JobRecord april = read;
    april.month = 4;
    // Moving the March line to April would again put two halves into one month. March must keep
    // its total and the line its old date key.
    EXPECT_EQ(data::change_line(read, april), Status::kHistoryOverflow);
    ASSERT_EQ(data::read_line("W940020", read), Status::kOk);
    EXPECT_EQ(read.month, 3);
    EXPECT_TRUE(has_key(&JobFileNumbers::job_dates, "19940312W940020  "));
    EXPECT_FALSE(has_key(&JobFileNumbers::job_dates, "19940412W940020  "));
    EXPECT_EQ(key_count(&JobFileNumbers::job_dates), 2);
    EXPECT_EQ(all_months(), months_before);
    expect_history_matches_lines();
}

TEST_F(JobFiles, EveryEditKeepsTheHistoryEqualToTheLines) {
    // A fixed pseudo-random run of adds, changes and deletes.
    std::uint64_t seed = 7;
    // A linear congruential generator; the unsigned product wraps modulo 2^64. The upper bits are
    // used because the low bits of such a generator repeat after short periods. With the fixed
    // seed, a failing run can be repeated.
    const auto next = [&seed](int n) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(n));
    };
    const char statuses[] = {'L', 'P', 'N', 'Y', 'C', ' '};
    for (int step = 0; step < 400; ++step) {
        // Only twenty job numbers are possible, W90000 to W90009 and W91000 to W91009, so codes
        // come up again and the change and delete branches are reached as well.
        const std::string number = "W9" + std::to_string(next(2)) + "00" + std::to_string(next(10));
        JobRecord r;
        // A job starts with its line 0.
        const std::string code =
            number + (data::read_line(number + "0", r) == Status::kOk ? std::to_string(next(3)) : "0");
        const bool line0 = code.back() == '0';
        // A code not on file is added. For one that is, about one step in three deletes the whole
        // job and the others change the line.
        if (data::read_line(code, r) != Status::kOk) {
            const JobRecord add =
                line(code, statuses[next(6)], next(5) * 10000, line0 ? next(13) : 0, line0 ? 1993 : 0);
            ASSERT_EQ(data::add_line(add), Status::kOk) << code;
        } else if (next(3) == 0) {
            ASSERT_EQ(data::delete_job(number), Status::kOk) << number;
        } else {
            JobRecord changed = r;
            changed.status = statuses[next(6)];
            changed.bid = Money{next(5) * 10000};
            if (line0) {
                changed.month = static_cast<std::int16_t>(next(13));
            }
            ASSERT_EQ(data::change_line(r, changed), Status::kOk) << code;
        }
    }
    // Makes sure that enough lines are left for the comparison to mean something.
    EXPECT_GT(record_count(&JobFileNumbers::jobs), 10);
    expect_history_matches_lines();
}

TEST_F(JobFiles, MissingJobIndexIsCreatedEmptyAndSaidSo) {
    ASSERT_EQ(data::add_line(line("W940010", 'P', 100, 1, 1994)), Status::kOk);
    // The files are checked on disk afterwards; the check itself tells a failed close.
    base::ignore_status(data::close_job_files());
    const std::string jobs = test_support::read_file(dir / "Jobs.KTB");
    fs::remove(dir / "JobNos.KTB");
    opened = data::open_job_files();
    ASSERT_EQ(opened.status, Status::kOk);
    EXPECT_EQ(opened.created, std::vector<std::string>{"JobNos.KTB"});
    // The flag is set here just as in an empty directory, although Jobs.KTB holds a line. It tells
    // the caller that a job index was newly made.
    EXPECT_TRUE(opened.job_index_created);
    EXPECT_EQ(test_support::read_file(dir / "Jobs.KTB"), jobs);
    // The open left Jobs.KTB byte for byte as it was, so the line added before is still counted.
    EXPECT_EQ(record_count(&JobFileNumbers::jobs), 1);
}

TEST_F(JobFiles, DamagedIndexStopsTheOpenAndTouchesNothing) {
    // The files are checked on disk afterwards; the check itself tells a failed close.
    base::ignore_status(data::close_job_files());
    std::string ndx = test_support::read_file(dir / "JobDate.KTB");
    // The first byte belongs to the signature. It is put back further down, after which the same
    // bytes open normally.
    ndx[0] = 'X';
    test_support::write_file(dir / "JobDate.KTB", ndx);
    opened = data::open_job_files();
    EXPECT_EQ(opened.status, Status::kBadSignature);
    EXPECT_EQ(opened.failed_file, "JobDate.KTB");
    EXPECT_EQ(test_support::read_file(dir / "JobDate.KTB"), ndx);
    // An index of another key length is refused as well.
    fs::remove(dir / "JobDate.KTB");
    // 15 bytes would just hold a date and a code without the blanks. The file is a proper index,
    // but its key length is not the 17 that the open requires.
    ASSERT_EQ(keyfile::create_index("JobDate.KTB", 15), Status::kOk);
    opened = data::open_job_files();
    EXPECT_EQ(opened.status, Status::kBadKeyLength);
    EXPECT_EQ(opened.failed_file, "JobDate.KTB");
    fs::remove(dir / "JobDate.KTB");
    test_support::write_file(dir / "JobDate.KTB", ndx);
    // What was opened before it was closed again: all can be opened anew.
    ndx[0] = '*';
    test_support::write_file(dir / "JobDate.KTB", ndx);
    // Both refused opens stopped at JobDate.KTB. If one of them had kept other files open, this
    // open could not be relied on to succeed.
    opened = data::open_job_files();
    EXPECT_EQ(opened.status, Status::kOk);
}

}  // namespace
