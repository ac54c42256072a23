// The job files written through the redo journal are byte for byte those
// written without it: the same sample, the same saves (adds that split nodes,
// changes that move date keys and months, deletes of whole jobs, Costs
// updates, an add refused as a duplicate), each flushed as the job screens
// flush them, with the node cache on and off; and a clean close leaves no
// journal behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/unflushed_marker.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/sample.h"

using base::Status;

namespace {

namespace fs = std::filesystem;

data::JobRecord new_line(int n) {
    data::JobRecord r;
    r.code = "Q" + std::to_string(96000 + n) + "0";
    r.description = data::padded_text("Journal " + std::to_string(n), data::kDescriptionSize);
    r.status = n % 3 == 0 ? 'Y' : 'P';
    r.bid = base::Money{(100 + n) * 1'000'000};
    r.month = static_cast<std::int16_t>(1 + n % 12);
    r.day = 9;
    r.year = 1996;
    return r;
}

// The saves, each flushed; false on any unexpected status.
bool saves() {
    for (int n = 0; n < 120; ++n) {
        if (data::add_line(new_line(n)) != Status::kOk || data::flush_job_files() != Status::kOk)
            return false;
    }
    if (data::add_line(new_line(7)) == Status::kOk) return false;  // on file already: refused
    for (int n = 0; n < 120; n += 4) {
        data::JobRecord old;
        if (data::read_line(new_line(n).code, old) != Status::kOk) return false;
        data::JobRecord now = old;
        now.month = static_cast<std::int16_t>(old.month % 12 + 1);
        now.status = 'N';
        if (data::change_line(old, now) != Status::kOk || data::flush_job_files() != Status::kOk)
            return false;
        now.billed = base::Money{5'000'000};
        if (data::update_line(now) != Status::kOk || data::flush_job_files() != Status::kOk) return false;
    }
    for (int n = 1; n < 120; n += 3) {
        if (data::delete_job(new_line(n).code.substr(0, 6), {}) != Status::kOk ||
            data::flush_job_files() != Status::kOk)
            return false;
    }
    return true;
}

std::string run_saves(const fs::path& dir, bool journal) {
    test_support::ChangeDir cd(dir);
    if (keyfile::start_index_manager(3, 2) != Status::kOk) return "the manager did not start";
    if (data::open_job_files({.journal = journal}).status != Status::kOk) return "not opened";
    const bool ok = saves();
    const Status closed = data::close_job_files();
    base::ignore_status(keyfile::end_index_manager());  // started above
    if (!ok || closed != Status::kOk) return "a save failed";
    return "";
}

TEST(JournalFiles, TheFilesAreByteForByteThoseWrittenWithoutTheJournal) {
    test_support::TempDir sample;
    {
        test_support::ChangeDir cd(sample.path());
        std::string error;
        ASSERT_TRUE(tools::write_sample({.lines = 2000, .last_year = 1996, .seed = 9}, error)) << error;
    }
    for (const bool cache : {true, false}) {
        SCOPED_TRACE(cache ? "node cache on" : "node cache off");
        keyfile::set_node_cache(cache);
        test_support::TempDir with, without;
        test_support::copy_dir_contents(sample.path(), with.path());
        test_support::copy_dir_contents(sample.path(), without.path());
        ASSERT_EQ(run_saves(with.path(), true), "");
        ASSERT_EQ(run_saves(without.path(), false), "");
        data::reset_unflushed_mark();
        EXPECT_FALSE(fs::exists(with.path() / data::kJournalName));
        for (const data::FileSpec& f : data::kJobFileSpecs) {
            EXPECT_TRUE(test_support::read_file(with.path() / f.name) ==
                        test_support::read_file(without.path() / f.name))
                << f.name << " differs";
        }
        test_support::ChangeDir cd(with.path());
        EXPECT_EQ(test_support::check_findings(), "");
    }
    keyfile::set_node_cache(true);
    keyfile::reset_index_manager();
}

}  // namespace
