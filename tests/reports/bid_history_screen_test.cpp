// Reports / Bid History driven as a user drives it: the bars' heights from
// a year of known bids (an empty month, and one larger than all others),
// the legend and the totals, Tab for amounts, PgUp for the year before, and
// the shades that tell the parts apart on a monochrome screen.
#include "reports/bid_history_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/config.h"
#include "data/job_store.h"
#include "data/keyfile_store.h"
#include "reporting/report_fixture.h"
#include "reports/report_commands.h"
#include "shell/dispatch.h"
#include "shell/main_loop.h"
#include "shell/menus.h"
#include "shell/program_state.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

namespace hl = platform::headless;
using report_test::Line;

constexpr int kBidHistoryItem = 6;

// Bids of fiscal year 1994 (July 1993 to June 1994), $1,000.00 each.
struct MonthBids {
    int month;
    int year;
    std::string statuses;
};
const MonthBids kBids[] = {
    {7, 1993, "YCN"},          // July: two won, one not won
    {9, 1993, "P"},            // September: one pending; August has none
    {10, 1993, "YYYCCCNNPP"},  // October: ten bids, more than any other month
    {11, 1993, "N"},
};

// The rows of each part, as the scale of 0 to 10 in 14 rows gives them.
struct Heights {
    int won, not_won, pending;
};
const std::map<int, Heights> kHeights = {
    {0, {3, 1, 0}},   // July: 2.8 and 4.2 rows rounded
    {1, {0, 0, 0}},   // August
    {2, {0, 0, 1}},   // September
    {3, {8, 3, 3}},   // October: the whole plot
    {4, {0, 1, 0}},   // November
    {11, {0, 0, 0}},  // June
};

class BidHistoryScreen : public report_test::FiscalYearFromJuly {
protected:
    void SetUp() override {
        FiscalYearFromJuly::SetUp();
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        data::current_fiscal_year = 1994;
        int n = 0;
        for (const MonthBids& m : kBids) {
            for (const char status : m.statuses) {
                ++n;
                const std::string number = (n < 10 ? "00" : "0") + std::to_string(n);
                add({Line{"W94" + number + "0", "Job " + number, status, 100000, m.month, 1, m.year}});
            }
        }
        shell::command_table() = reports::report_menu_commands();
    }
    void TearDown() override {
        shell::reset_command_table();
        FiscalYearFromJuly::TearDown();
    }

    // Runs the menu item on the keys and leaves the chart on the screen.
    static void run(std::initializer_list<int> keys) {
        for (const int k : keys) hl::push_key(k);
        EXPECT_THROW(shell::dispatch(shell::kReportsMenu, kBidHistoryItem), hl::ScriptExhausted);
    }

    // The rows of month t's bar drawn in each block, from the foot up.
    static Heights bar(int t) {
        Heights h{};
        int* part = nullptr;
        for (int row = reports::kAxisRow - 1; row >= reports::kPlotTop; --row) {
            const unsigned char c = hl::char_at(row, reports::bar_column(t));
            int* now = c == reports::outcome_block(reporting::Outcome::kWon)       ? &h.won
                       : c == reports::outcome_block(reporting::Outcome::kNotWon)  ? &h.not_won
                       : c == reports::outcome_block(reporting::Outcome::kPending) ? &h.pending
                                                                                   : nullptr;
            if (now == nullptr) break;
            EXPECT_TRUE(part == nullptr || now >= part) << "the parts are stacked won, not won, pending";
            part = now;
            ++*now;
            for (int col = 1; col < reports::kBarWidth; ++col) {
                EXPECT_EQ(hl::char_at(row, reports::bar_column(t) + col), c) << "the bar's width";
            }
        }
        return h;
    }
    static bool on_screen(const std::string& text) {
        return hl::screen_text().find(text) != std::string::npos;
    }
};

TEST_F(BidHistoryScreen, BarsLegendAndTotals) {
    run({});
    EXPECT_TRUE(on_screen("Bid History ── Fiscal Year 1994 ── Counts")) << hl::screen_text();
    for (const auto& [t, expected] : kHeights) {
        SCOPED_TRACE("month " + std::to_string(t));
        const Heights h = bar(t);
        EXPECT_EQ(h.won, expected.won);
        EXPECT_EQ(h.not_won, expected.not_won);
        EXPECT_EQ(h.pending, expected.pending);
    }
    EXPECT_EQ(hl::screen_line(reports::kMonthRow).substr(reports::bar_column(0) - 1, 3), "Jul");
    EXPECT_EQ(hl::screen_line(reports::kMonthRow).substr(reports::bar_column(11) - 1, 3), "Jun");
    EXPECT_TRUE(on_screen("10┤")) << "the scale's top is the largest month";
    for (const char* text : {"Won (Y, C)", "Not won (N)", "Pending (P)", "Year: 15 bids, $15,000",
                             "Won 8 ($8,000)  Not won 4 ($4,000)  Pending 3 ($3,000)",
                             "Hit rate: 66.7% by count, 66.7% by amount"}) {
        EXPECT_TRUE(on_screen(text)) << text << "\n" << hl::screen_text();
    }
    EXPECT_NE(hl::attr_at(reports::kAxisRow - 1, reports::bar_column(3)),
              hl::attr_at(reports::kAxisRow - 10, reports::bar_column(3)))
        << "won and not won in colours of their own";
}

TEST_F(BidHistoryScreen, TabShowsAmounts) {
    run({platform::kTab});
    EXPECT_TRUE(on_screen("Fiscal Year 1994 ── Amounts")) << hl::screen_text();
    EXPECT_TRUE(on_screen("$10,000┤")) << hl::screen_text();
    EXPECT_EQ(bar(3).won, 8) << "the same shares by amount";
}

TEST_F(BidHistoryScreen, PgUpShowsTheYearBefore) {
    run({platform::kPgUp});
    EXPECT_TRUE(on_screen("Fiscal Year 1993 ── Counts")) << hl::screen_text();
    for (int t = 0; t < reporting::kMonthsInYear; ++t)
        EXPECT_EQ(bar(t).won + bar(t).not_won + bar(t).pending, 0);
    EXPECT_TRUE(on_screen("Hit rate: none decided by count")) << hl::screen_text();
}

TEST_F(BidHistoryScreen, MonochromeKeepsThePartsApartByShade) {
    hl::set_adapter(static_cast<int>(platform::Adapter::kMda));
    run({});
    const Heights h = bar(3);
    EXPECT_EQ(h.won + h.not_won + h.pending, reports::kPlotRows);
    EXPECT_EQ(hl::attr_at(reports::kAxisRow - 1, reports::bar_column(3)),
              hl::attr_at(reports::kAxisRow - 13, reports::bar_column(3)))
        << "one attribute: the shades alone tell the parts";
}

// The sixth item, after the WIP schedule, with a hot letter of its own, on
// once lines are on file, printer or not.
TEST(BidHistoryMenu, SixthItemOnWithLinesWithoutAPrinter) {
    shell::command_table() = reports::report_menu_commands();
    widgets::MenuTables defined;
    shell::read_menu_definitions(defined);
    ASSERT_EQ(defined.counts[shell::kReportsMenu], kBidHistoryItem);
    EXPECT_EQ(defined.texts[shell::kReportsMenu][kBidHistoryItem], "Bid History");
    const auto hot_letter = [&](int item) {
        return defined.texts[shell::kReportsMenu][item]
                            [static_cast<std::size_t>(defined.hot[shell::kReportsMenu][item] - 1)];
    };
    for (int item = 1; item < kBidHistoryItem; ++item)
        EXPECT_NE(hot_letter(item), hot_letter(kBidHistoryItem));
    for (const int lines : {1, 0}) {
        data::reset_config();
        data::record_counts.lines = lines;
        widgets::MenuTables t = defined;
        shell::set_enabled_flags(t, defined);
        EXPECT_EQ(t.enabled[shell::kReportsMenu][kBidHistoryItem], lines);
    }
    data::reset_config();
    data::record_counts = {};
    shell::reset_command_table();
}

TEST_F(BidHistoryScreen, EscLeaves) {
    hl::push_key(platform::kEsc);
    shell::dispatch(shell::kReportsMenu, kBidHistoryItem);
    EXPECT_EQ(hl::pending_events(), 0u);
}

base::Status read_history_failing(const std::string&, data::HistoryRecord&) { return base::Status::kShortTransfer; }

// A history that cannot be read is told in a box, not drawn as a year
// without bids; its key leaves the chart.
TEST_F(BidHistoryScreen, AHistoryThatCannotBeReadIsToldNotDrawn) {
    data::JobStore failing = data::keyfile_store();
    failing.read_history = read_history_failing;
    data::install_job_store(failing);
    run({});
    data::install_job_store(data::keyfile_store());
    EXPECT_TRUE(on_screen("The job book cannot be read: error " +
                          std::to_string(base::status_number(base::Status::kShortTransfer))))
        << hl::screen_text();
    EXPECT_EQ(hl::char_at(reports::kAxisRow - 1, reports::bar_column(0)), ' ') << hl::screen_text();
}

}  // namespace
