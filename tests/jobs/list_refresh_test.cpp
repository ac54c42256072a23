// Both job screens on the database follow what another session saves while
// their list waits for the user: the page read again around the highlighted
// job, which keeps its row (or its neighbour takes it when it is gone), and
// the status line's counts. The cases skip where PostgreSQL is not installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "data/config.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/pg_store.h"
#include "jobs/disk_job_files.h"
#include "jobs/job_screens.h"
#include "jobs/screen_colours.h"
#include "screen_fixture.h"
#include "support/child_session.h"
#include "support/pg_server.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"

namespace {

using base::Status;
using jobs_test::text_at;
namespace hl = platform::headless;

data::JobRecord job_line(const std::string& code, const std::string& description, std::int64_t bid) {
    data::JobRecord r;
    r.code = code;
    r.description = data::padded_text(description, data::kDescriptionSize);
    r.status = 'P';
    r.bid = base::Money{bid * 10000};
    r.month = 3;
    r.day = 12;
    r.year = 1997;
    return r;
}

// What the other session saves, by number.
enum OtherSave : std::size_t { kAddBefore, kChangeHighlighted, kDeleteHighlighted, kAddUnpriced };

std::vector<test_support::ChildSession::Save> other_saves() {
    return {
        [] { return data::add_line(job_line("W970025", "Added by bo", 2500)); },
        [] {
            data::JobRecord old;
            if (const Status read = data::read_line("W970030", old); read != Status::kOk) return read;
            data::JobRecord now = old;
            now.description = data::padded_text("Changed by bo", data::kDescriptionSize);
            return data::change_line(old, now);
        },
        [] { return data::delete_job("W97003"); },
        [] { return data::add_line(job_line("W970026", "Unpriced, added by bo", 0)); },
    };
}

class ListRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::pg_server().running()) GTEST_SKIP() << test_support::pg_server().not_running_reason();
    }
    void TearDown() override { finish(); }
    // A new database with five jobs, the other session in, then this one.
    void start() {
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        data::reset_config();
        data::current_fiscal_year = 1997;
        const std::string book = test_support::pg_server().new_database();
        other = std::make_unique<test_support::ChildSession>(book, other_saves());
        EXPECT_EQ(other->problem(), "");
        const data::PgOpenResult opened = data::open_pg_store(book);
        EXPECT_TRUE(opened.ok) << opened.message;
        for (int job = 1; job <= 5; ++job) {
            const std::string number = "W9700" + std::to_string(job);
            EXPECT_EQ(data::add_line(job_line(number + "0", "Job " + std::to_string(job), 1000 * job)), Status::kOk);
        }
    }
    void finish() {
        data::close_pg_store();
        other.reset();
    }
    // The row of the list (8-19) that is highlighted, 0 for none.
    static int highlighted_row() {
        for (int row = 8; row <= 19; ++row) {
            if (hl::attr_at(row, 3) == jobs::highlight_attr()) return row;
        }
        return 0;
    }
    // A list row as its job number and first field after it ("W97001 Job 1"
    // on General Information, "W97001 1000.00" on Costs & Estimates, with
    // six blanks for the number of a continuation line); "" for an empty row.
    static std::string row_text(int row) {
        const std::string line = text_at(row, 1, 80);
        const std::size_t bar = line.find('\xBA');
        if (bar == std::string::npos || bar < 6) return "";
        const std::string rest = line.substr(bar + 1);
        const std::string field = base::trim_field(rest.substr(0, rest.find('\xB3')));
        return field.empty() ? "" : line.substr(bar - 6, 6) + " " + field;
    }
    std::unique_ptr<test_support::ChildSession> other;
};

TEST_F(ListRefresh, TheListShowsAnotherSessionsSaveWithinASecondKeepingTheHighlight) {
    struct Case {
        const char* name;
        void (*screen)(jobs::JobFiles&);
        OtherSave save;
        std::vector<std::string> rows;  // the list from row 8 on
        const char* counts;             // the status line's start
    };
    const Case cases[] = {
        {"a line added above", jobs::job_general_information, kAddBefore,
         {"W97002 Job 2", "       Added by bo", "W97003 Job 3", "W97004 Job 4", "W97005 Job 5"},
         "        5 Jobs on file │         6 lines on file"},
        {"the highlighted line changed", jobs::job_general_information, kChangeHighlighted,
         {"W97001 Job 1", "W97002 Job 2", "W97003 Changed by bo", "W97004 Job 4", "W97005 Job 5"},
         "        5 Jobs on file │         5 lines on file"},
        {"the highlighted job deleted: its neighbour takes the row", jobs::job_general_information,
         kDeleteHighlighted, {"W97001 Job 1", "W97002 Job 2", "W97004 Job 4", "W97005 Job 5"},
         "        4 Jobs on file │         4 lines on file"},
        {"a priced line added on Costs & Estimates", jobs::job_costs_estimates, kAddBefore,
         {"W97002 2000.00", "       2500.00", "W97003 3000.00", "W97004 4000.00", "W97005 5000.00"},
         "        5 Jobs on file │         6 lines on file"},
        {"an unpriced line, not on Costs & Estimates", jobs::job_costs_estimates, kAddUnpriced,
         {"W97001 1000.00", "W97002 2000.00", "W97003 3000.00", "W97004 4000.00", "W97005 5000.00"},
         "        5 Jobs on file │         6 lines on file"},
    };
    for (const Case& c : cases) {
        start();
        jobs::JobFiles files = jobs::disk_job_files();
        hl::push_key(platform::kDown);
        hl::push_key(platform::kDown);
        hl::push_action([&] {
            EXPECT_EQ(row_text(10).substr(0, 6), "W97003") << c.name << ": before the save";
            EXPECT_EQ(other->run(c.save), Status::kOk) << c.name;
            EXPECT_TRUE(test_support::news_arrives()) << c.name;
        });
        hl::push_pause(1'000'000);
        EXPECT_THROW(c.screen(files), hl::ScriptExhausted) << c.name;

        std::vector<std::string> rows;
        for (int row = 8; row <= 19 && !row_text(row).empty(); ++row) rows.push_back(row_text(row));
        EXPECT_EQ(rows, c.rows) << c.name << "\n" << hl::screen_text();
        // On the row it was on when the other session saved.
        EXPECT_EQ(highlighted_row(), 10) << c.name << "\n" << hl::screen_text();
        EXPECT_EQ(hl::screen_line(25).rfind(c.counts, 0), 0u) << c.name << "\n" << hl::screen_line(25);
        finish();
    }
}

}  // namespace
