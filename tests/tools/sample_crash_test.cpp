// lwtool sample killed at moments chosen by fixed seeds: every line written
// before the last periodic flush survives the recovery, and what survives is
// the sample's first lines, unchanged.
#include <gtest/gtest.h>

#include <random>

#include "base/byte_order.h"
#include "data/job_record.h"
#include "keyfile/data_format.h"
#include "keyfile/manager_state.h"
#include "support/crash_run.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/sample.h"

namespace {

TEST(SampleCrash, EveryLineBeforeTheLastFlushSurvives) {
    keyfile::set_node_cache(false);  // the same files, and quicker short runs
    const tools::SampleOptions options{.lines = 25'000, .last_year = 1996, .seed = 17};
    const std::vector<data::JobRecord> lines = tools::sample_lines(options);
    test_support::TempDir work;
    test_support::ChangeDir cd(work.path());
    const auto body = [&options] {
        std::string error;
        return tools::write_sample(options, error);
    };
    const std::int64_t changes = test_support::count_changes(body);
    ASSERT_GT(changes, 0);
    std::size_t most_flushed = 0;
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937_64 pick(seed);
        const std::int64_t n = 1 + static_cast<std::int64_t>(pick() % static_cast<std::uint64_t>(changes));
        SCOPED_TRACE("killed before change " + std::to_string(n) + " of " + std::to_string(changes));
        for (const auto& e : std::filesystem::directory_iterator(work.path()))
            std::filesystem::remove(e.path());
        ASSERT_EQ(test_support::run_killed_at(n, body), test_support::CrashOutcome::kKilled);
        // The lines of the last flush, as the header on disk counts them.
        std::size_t flushed = 0;
        if (std::filesystem::exists("Jobs.KTB")) {
            const std::string jobs = test_support::read_file("Jobs.KTB");
            if (jobs.size() >= 32)
                flushed = base::get24(reinterpret_cast<const std::uint8_t*>(jobs.data()) + 3);
        }
        most_flushed = std::max(most_flushed, flushed);
        ASSERT_EQ(test_support::recover_as_start_up(), "");
        const auto on_file = test_support::lines_on_file();
        ASSERT_GE(on_file.size(), flushed);
        ASSERT_LE(on_file.size(), lines.size());
        for (std::size_t i = 0; i < on_file.size(); ++i) {
            const auto it = on_file.find(lines[i].code);
            ASSERT_TRUE(it != on_file.end()) << "line " << i << " (" << lines[i].code << ") lost";
            ASSERT_EQ(it->second, data::encode_job(lines[i])) << lines[i].code;
        }
        ASSERT_EQ(test_support::check_findings(), "");
    }
    EXPECT_GE(most_flushed, 10'000u) << "no kill came after a periodic flush";
    keyfile::reset_index_manager();
}

}  // namespace
