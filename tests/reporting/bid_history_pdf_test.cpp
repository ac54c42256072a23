// The Bid History's figures from the monthly history, and its PDF page
// drawn by pdftoppm: each bar's parts in their colours at the places the
// figures give, nothing above them, nothing for an empty month.
#include <gtest/gtest.h>

#include <cmath>

#include "os/program_path.h"
#include "reporting/bid_history.h"
#include "reporting/bid_history_pdf.h"
#include "reporting/report_fixture.h"
#include "support/pdf_reading.h"

namespace {

using report_test::Line;

// The bids of one month: each letter of statuses is one bid, and each of those bids is for the
// full cents. By the counts expected below, Y and C are won, N is lost and P is still undecided.
struct MonthBids {
    int month;
    int year;
    std::string statuses;
    std::int64_t cents;
};
// Fiscal year 1994, from July 1993: August and the months after November
// hold no bids; October holds more than any other month.
const MonthBids kBids[] = {
    {7, 1993, "YCN", 100000},
    {9, 1993, "P", 300000},
    {10, 1993, "YYYCCCNNPP", 100000},
    {11, 1993, "N", 50000},
};

// Files the 15 bids of kBids in the fiscal-year fixture, all dated on the first of their month.
class BidHistoryFigures : public report_test::FiscalYearFromJuly {
protected:
    void SetUp() override {
        FiscalYearFromJuly::SetUp();
        int n = 0;
        for (const MonthBids& m : kBids) {
            for (const char status : m.statuses) {
                ++n;
                // Pads the running number to three digits, which holds up to 99; it runs on across
                // months, so no two jobs share a number. The first bid becomes W940010.
                const std::string number = (n < 10 ? "00" : "0") + std::to_string(n);
                add({Line{"W94" + number + "0", "Job " + number, status, m.cents, m.month, 1, m.year}});
            }
        }
    }
};

// Months are indexed from the start of the fiscal year, so 0 is July and 3 is October. Each counts
// array holds won, lost and undecided: October's YYYCCCNNPP gives 6, 2 and 2, and the year adds up
// to 2 + 6 won, 1 + 2 + 1 lost and 1 + 2 undecided.
TEST_F(BidHistoryFigures, MonthsByOutcomeAndHitRates) {
    const reporting::BidHistory h = reporting::bid_history(1994);
    EXPECT_EQ(h.months[0], (reporting::MonthOfYear{7, 1993}));
    EXPECT_EQ(h.months[11], (reporting::MonthOfYear{6, 1994}));
    EXPECT_EQ(h.bids[0].counts, (std::array<std::int32_t, 3>{2, 1, 0}));
    EXPECT_EQ(h.bids[1].counts, (std::array<std::int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(h.bids[3].counts, (std::array<std::int32_t, 3>{6, 2, 2}));
    EXPECT_EQ(h.bids[2].amounts[2], report_test::cents(300000));
    EXPECT_EQ(h.year.counts, (std::array<std::int32_t, 3>{8, 4, 3}));
    // Won 8 of 12 decided; by amount $8,000 of $8,000 + $3,500.
    EXPECT_EQ(reporting::hit_rate(h.year, reporting::ChartMeasure::kCounts), base::Money{667000});
    // 8,000 / 11,500 is 69.565 percent, rounded to 69.6 and held in ten-thousandths as 696000.
    // Undecided bids are left out of the divisor, so a month with nothing else has no rate instead
    // of a rate of zero.
    EXPECT_EQ(reporting::hit_rate(h.year, reporting::ChartMeasure::kAmounts), base::Money{696000});
    EXPECT_EQ(reporting::hit_rate(h.bids[2], reporting::ChartMeasure::kCounts), std::nullopt)
        << "nothing decided";
    // The scale must hold the tallest whole stack, undecided bids included: October has 10 bids.
    // By amount that is 10 x $1,000, and the top is in dollars although the bids were entered in
    // cents.
    const reporting::ChartScale counts = reporting::chart_scale(h, reporting::ChartMeasure::kCounts);
    EXPECT_EQ(counts.top, 10);
    EXPECT_EQ(counts.step, 2);
    const reporting::ChartScale amounts = reporting::chart_scale(h, reporting::ChartMeasure::kAmounts);
    EXPECT_EQ(amounts.top, 10000);
    const std::vector<std::string> table = reporting::bid_history_table(h);
    EXPECT_NE(table[5].find("Oct 1993"), std::string::npos) << table[5];
    EXPECT_NE(table.back().find("66.7% by count"), std::string::npos) << table.back();
}

// An empty year still has a scale to draw on.
TEST_F(BidHistoryFigures, EmptyYearHasAScale) {
    // No bids are filed for this year. The top must still be above zero, because heights are
    // worked out in proportion to it.
    const reporting::BidHistory h = reporting::bid_history(1980);
    const reporting::ChartScale s = reporting::chart_scale(h, reporting::ChartMeasure::kCounts);
    EXPECT_GT(s.top, 0);
    EXPECT_EQ(reporting::stack_tops(h.bids[0], reporting::ChartMeasure::kCounts, s, 14),
              (std::array<int, 3>{0, 0, 0}));
}

TEST_F(BidHistoryFigures, PdfBarsStandWhereTheFiguresSay) {
    if (!test_support::have_poppler()) GTEST_SKIP() << "poppler-utils is not installed";
    test_support::use_built_pdf_module();
    data::settings().paper = data::Paper::kLetter;
    const reporting::BidHistory h = reporting::bid_history(1994);
    const reporting::ReportOutcome out =
        reporting::write_bid_history_pdf(h, "CHART.PDF", {.today = {8, 15, 1994}});
    // Cleared before the ASSERT below, which may leave the test early.
    os::set_program_path("");
    ASSERT_TRUE(out.ok) << out.message;
    const std::string pdf = (dir / "CHART.PDF").string();
    EXPECT_EQ(test_support::pdf_info(pdf, "Pages"), "1");
    // At 72 dots to the inch a pixel is a point.
    const test_support::GreyImage image = test_support::render_page(pdf, 1, 72);
    ASSERT_EQ(image.width, 612);
    const reporting::BidChartPage page = reporting::bid_chart_page(pdf::Paper::kLetter);
    // Turns a colour with parts from 0 to 1 into the grey of 0 to 255 it is expected to have in
    // the rendered page, using the usual luminance weights.
    const auto grey = [](pdf::Colour c) {
        return static_cast<int>(std::lround(255 * (0.299 * c.red + 0.587 * c.green + 0.114 * c.blue)));
    };
    constexpr int kWhite = 255;
    for (const auto& [box, measure] : {std::pair{page.counts, reporting::ChartMeasure::kCounts},
                                       std::pair{page.amounts, reporting::ChartMeasure::kAmounts}}) {
        const reporting::ChartScale scale = reporting::chart_scale(h, measure);
        for (int t = 0; t < reporting::kMonthsInYear; ++t) {
            SCOPED_TRACE("month " + std::to_string(t));
            // The middle of the bar, away from its edges, where a pixel might blend two colours.
            const int x = static_cast<int>(reporting::bar_left(box, t) + reporting::bar_width(box) / 2);
            double value = 0;
            for (const reporting::Outcome o : reporting::kOutcomes) {
                const double part = reporting::measure_of(h.bids[static_cast<std::size_t>(t)], o, measure);
                if (part > 0) {
                    // Samples halfway up the part, which starts where the parts before it ended.
                    // Parts of 6, 2 and 2 bids, stacked in that order, are read at the values 3, 7
                    // and 9.
                    const int y = static_cast<int>((reporting::value_y(box, scale, value) +
                                                    reporting::value_y(box, scale, value + part)) /
                                                   2);
                    // The tolerance leaves room for small differences in how the renderer turns
                    // colours into grey.
                    EXPECT_NEAR(image.at(x, y), grey(reporting::outcome_fill(o)), 12)
                        << reporting::outcome_label(o);
                }
                // Added for empty parts too, so that after the loop value is the height of the
                // whole stack.
                value += part;
            }
            // Above the stack (clear of the gridlines), and beside the bar: the page.
            const int above = static_cast<int>(reporting::value_y(box, scale, value)) - 3;
            // A stack that reaches the top of the scale, like October's 10 of 10, has no room
            // above it inside the box and is not checked. For an empty month the point lies just
            // above the base line, so a stray bar would be seen.
            if (above > box.top) {
                EXPECT_EQ(image.at(x, above), kWhite);
            }
            // Two points left of the bar and three above the base line: a bar that is too wide or
            // shifted left would colour this pixel.
            EXPECT_EQ(image.at(static_cast<int>(reporting::bar_left(box, t)) - 2,
                               static_cast<int>(box.top + box.height) - 3),
                      kWhite);
        }
    }
}

}  // namespace
