// The job-code walk on the database steps as on the key files whatever it
// has read ahead or behind: long runs each way, turns, look-ups and reads
// in between, across more rows than one read brings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/job_store.h"
#include "data/pg_store.h"
#include "reporting/report_fixture.h"
#include "support/pg_server.h"

namespace {

using base::Status;
using data::LineStep;

// GTEST_SKIP returns from the function it stands in, so the check has to expand in the test body
// itself; a helper function would end only itself.
#define LW_NEED_SERVER()                                                \
    if (!test_support::pg_server().running()) {                         \
        GTEST_SKIP() << test_support::pg_server().not_running_reason(); \
    }

class WalkOnTheDatabase : public report_test::ReportFiles {
protected:
    // The database is closed ahead of the base fixture's own clean-up, so the next test does not
    // start on it.
    void TearDown() override {
        data::close_pg_store();
        ReportFiles::TearDown();
    }
};

// One step: what it does, how often.
struct Step {
    // kAtOrAfter puts code in the key before it steps; kRead looks code up directly and takes no
    // notice of step.
    enum { kStep, kAtOrAfter, kRead } kind;
    LineStep step = LineStep::kNext;
    int times = 1;
    std::string code{};
};

const std::vector<Step> kSteps = {
    {Step::kStep, LineStep::kLast},
    {Step::kStep, LineStep::kPrevious, 45},
    {Step::kStep, LineStep::kNext, 7},
    {Step::kStep, LineStep::kPrevious, 20},
    {Step::kAtOrAfter, LineStep::kAtOrAfter, 1, "W94030"},
    {Step::kStep, LineStep::kPrevious, 3},
    {Step::kRead, LineStep::kNext, 1, "W940200"},
    {Step::kStep, LineStep::kPrevious, 30},
    {Step::kStep, LineStep::kNext, 3},
    {Step::kStep, LineStep::kFirst},
    {Step::kStep, LineStep::kPrevious},
    {Step::kStep, LineStep::kNext, 40},
    {Step::kStep, LineStep::kNext, 25},
    {Step::kStep, LineStep::kPrevious, 2},
};

// What the steps find, one line a step.
std::string walked() {
    std::string out;
    std::string key;
    data::JobRecord r;
    for (const Step& s : kSteps) {
        for (int i = 0; i < s.times; ++i) {
            Status rc = Status::kOk;
            if (s.kind == Step::kRead) {
                rc = data::read_line(s.code, r);
                // The next step goes on from the line just read, not from where the walk stood
                // before.
                key = data::job_code_of(r);
            } else {
                if (s.kind == Step::kAtOrAfter) key = s.code;
                rc = data::step_line(s.step, key, r);
            }
            // A failed step leaves the key out; what it did to the key shows only in the steps
            // after it.
            out += std::to_string(base::status_number(rc)) + " " + (rc == Status::kOk ? key : "") + "\n";
        }
    }
    return out;
}

TEST_F(WalkOnTheDatabase, StepsAsOnTheKeyFiles) {
    LW_NEED_SERVER();
    std::vector<data::JobRecord> lines;
    for (int n = 1; n <= 30; ++n) {
        // One to three lines a job: job 3 has one, job 1 two, job 2 three, 60 in all.
        for (int line = 0; line < 1 + n % 3; ++line) {
            char code[32];
            std::snprintf(code, sizeof code, "W94%03d%d", n, line);
            lines.push_back(report_test::record_of({code, "Line", 'P', 1000 + n, 1 + n % 12, 1, 1994}));
        }
    }
    for (const data::JobRecord& r : lines) ASSERT_EQ(data::add_line(r), Status::kOk);
    // The same calls go to the key files until open_pg_store, and to the database from then on.
    const std::string on_key_files = walked();
    const data::PgOpenResult opened = data::open_pg_store(test_support::pg_server().new_database());
    ASSERT_TRUE(opened.ok) << opened.message;
    for (const data::JobRecord& r : lines) ASSERT_EQ(data::add_line(r), Status::kOk);
    EXPECT_EQ(walked(), on_key_files);
}

}  // namespace
