/*
 * Draws a fiscal year's bid figures as a one-page PDF: two stacked bar charts with a text table
 * below. write_bid_history_pdf resolves the file name, opens the document, then places everything
 * from the boxes that bid_chart_page works out for the paper. draw_chart asks for a scale for its
 * own measure, and value_y, bar_left and bar_width turn values and months into page positions.
 * Positions are in points from the top left, so larger values have a smaller y. Texts are CP437 in
 * a fixed-pitch face, which lets widths be computed from byte counts.
 */
#include "reporting/bid_history_pdf.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "base/month_name.h"
#include "data/settings.h"
#include "os/file_services.h"
#include "pdf/document.h"
#include "reporting/report_pdf.h"

namespace reporting {

using data::settings;

using base::operator""_cp;

namespace {

constexpr double kMargin = 54;
constexpr double kTitleTop = 54;
constexpr double kFirstPlotTop = 118;
constexpr double kPlotHeight = 160;
constexpr double kBetweenPlots = 64;  // month labels and the next chart's title
constexpr double kScaleWidth = 84;    // the figures left of the axis
// The rest of the slot is split evenly between the two sides of the bar, see bar_left.
constexpr double kBarShare = 0.6;     // of a month's slot
constexpr double kText = 8;           // the labels' face, points high
constexpr double kTitleText = 12;
constexpr double kTableRow = 10;
constexpr double kAxisLine = 0.8;
constexpr double kGridLine = 0.4;
constexpr int kMonthAbbreviation = 3;

const pdf::Colour kBlack{};
const pdf::Colour kGrid{.red = 0.8, .green = 0.8, .blue = 0.8};

// The advance of one character at this size; the centring, the right alignment and the legend
// below all count in these cells.
double cell_of(double size) { return size * pdf::kAdvancePerHeight; }

void label(pdf::Document& d, double x, double y, double size, bool bold, std::string_view cp437) {
    pdf::text(d, x, y, cell_of(size), size, bold, cp437);
}

// Right-aligned at x.
void label_right(pdf::Document& d, double x, double y, double size, std::string_view cp437) {
    label(d, x - cell_of(size) * static_cast<double>(cp437.size()), y, size, false, cp437);
}

// Paints from back to front: gridlines, bars, then the axes, so that neither the grid nor the foot
// of a bar covers an axis line.
void draw_chart(pdf::Document& d, const BidHistory& history, ChartMeasure measure, const ChartBox& box) {
    const ChartScale scale = chart_scale(history, measure);
    label(d, box.left, box.top - 14, kText + 2, true,
          measure == ChartMeasure::kCounts ? "Bids made, by count" : "Bids made, by amount");
    for (int s = 0; s <= scale.steps; ++s) {
        const double y = value_y(box, scale, scale.step * s);
        // The zero line gets its figure but no gridline, as the horizontal axis is drawn there
        // later.
        if (s > 0) {
            pdf::line(d, box.left, y, box.left + box.width, y, kGridLine, kGrid);
        }
        label_right(d, box.left - 4, y + kText / 3, kText, axis_text(scale.step * s, measure));
    }
    for (int t = 0; t < kMonthsInYear; ++t) {
        const BidOutcomes& bids = history.bids[static_cast<std::size_t>(t)];
        double value = 0;
        for (const Outcome o : kOutcomes) {
            const double part = measure_of(bids, o, measure);
            // A part of zero would be a rectangle without height. The value is the sum of the
            // parts below, so each part starts where the one before it ended.
            if (part > 0) {
                const double top = value_y(box, scale, value + part);
                pdf::fill_rectangle(d, bar_left(box, t), top, bar_width(box),
                                    value_y(box, scale, value) - top, outcome_fill(o));
            }
            value += part;
        }
        const std::string month =
            base::month_name(history.months[static_cast<std::size_t>(t)].month).substr(0, kMonthAbbreviation);
        // Centres the label under the bar, counting on exactly three characters; a change of
        // kMonthAbbreviation moves the text and the centring together.
        label(d, bar_left(box, t) + (bar_width(box) - cell_of(kText) * kMonthAbbreviation) / 2,
              box.top + box.height + kText + 3, kText, false, month);
    }
    pdf::line(d, box.left, box.top, box.left, box.top + box.height, kAxisLine, kBlack);
    pdf::line(d, box.left, box.top + box.height, box.left + box.width, box.top + box.height, kAxisLine,
              kBlack);
    // The legend, at the chart's top right.
    double x = box.left + box.width;
    // Laid out from the right edge leftwards, hence the reverse order: Won ends up leftmost, as in
    // kOutcomes. Each entry takes its text, the square of 8 points and 14 more, of which 3
    // separate the square from the text and 11 keep it off the entry to the right.
    for (auto o = kOutcomes.rbegin(); o != kOutcomes.rend(); ++o) {
        const std::string text = outcome_label(*o);
        x -= cell_of(kText) * static_cast<double>(text.size()) + kText + 14;
        pdf::fill_rectangle(d, x, box.top - 14 - kText + 1, kText, kText, outcome_fill(*o));
        label(d, x + kText + 3, box.top - 14, kText, false, text);
    }
}

constexpr std::size_t kNameWidth = 10;
constexpr std::size_t kCountWidth = 6;
constexpr std::size_t kAmountWidth = 12;

// Text wider than its column is left whole, so a large figure pushes the row to the right and
// loses no digits.
std::string right(std::string text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The columns: the month, four counts, four amounts (whole currency units).
std::string table_line(std::string_view name, const std::array<std::string, 8>& fields) {
    std::string line(name);
    // Cuts as well as pads: a name longer than kNameWidth loses its end. A month and year such as
    // "Jan 2024" takes 8 of the 10.
    line.resize(kNameWidth, ' ');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += right(fields[i], i < 4 ? kCountWidth : kAmountWidth);
    }
    return line;
}

std::string table_row(std::string_view name, const BidOutcomes& b) {
    // The mask is 11 characters wide in a column of 12, which leaves a blank between neighbouring
    // amounts.
    const auto money = [](base::Money m) { return base::print_using("###,###,###", {m}); };
    const auto count = [](std::int32_t n) { return std::to_string(n); };
    return table_line(name,
                      {count(bids_made(b)), count(b.counts[0]), count(b.counts[1]), count(b.counts[2]),
                       money(amount_bid(b)), money(b.amounts[0]), money(b.amounts[1]), money(b.amounts[2])});
}

std::string rate_text(const std::optional<base::Money>& rate) {
    // The word is padded to the six characters of the mask, so both forms take the same room in
    // the line.
    return rate ? base::print_using("###.#%", {*rate}) : std::string("  none");
}

}  // namespace

std::vector<std::string> bid_history_table(const BidHistory& history) {
    std::vector<std::string> lines = {
        table_line("Month", {"Bids", "Won", "Not", "Pend-", "Amount bid", "Won", "Not won", "Pending"}),
        table_line("", {"", "", "won", "ing", "", "", "", ""}),
    };
    for (int t = 0; t < kMonthsInYear; ++t) {
        const MonthOfYear& m = history.months[static_cast<std::size_t>(t)];
        lines.push_back(
            table_row(base::month_name(m.month).substr(0, kMonthAbbreviation) + " " + std::to_string(m.year),
                      history.bids[static_cast<std::size_t>(t)]));
    }
    // The conversion makes the line character a single CP437 byte, which the string constructor
    // can repeat; in UTF-8 it would be several bytes.
    lines.push_back(std::string(80, "─"_cp[0]));
    lines.push_back(table_row("Year", history.year));
    lines.push_back("Hit rate (won / decided): " + rate_text(hit_rate(history.year, ChartMeasure::kCounts)) +
                    " by count, " + rate_text(hit_rate(history.year, ChartMeasure::kAmounts)) + " by amount");
    return lines;
}

// Both boxes share their left edge and width, so a month stands at the same place in the two
// charts. The counts run from 118 to 278, the amounts from 342 to 502, and the table starts at
// 550. Its 17 lines of 10 points have to fit below that, so a higher plot takes room from the
// table.
BidChartPage bid_chart_page(pdf::Paper paper) {
    BidChartPage page;
    page.size = pdf::page_size(paper, false);
    const double left = kMargin + kScaleWidth;
    const double width = page.size.width - kMargin - left;
    page.counts = ChartBox{.left = left, .top = kFirstPlotTop, .width = width, .height = kPlotHeight};
    page.amounts = page.counts;
    page.amounts.top = kFirstPlotTop + kPlotHeight + kBetweenPlots;
    page.table_top = page.amounts.top + kPlotHeight + kBetweenPlots - 16;
    return page;
}

double bar_left(const ChartBox& box, int month_index) {
    const double slot = box.width / kMonthsInYear;
    // On a page 612 points wide the box starts at 138 and is 420 wide: a slot is 35, a bar 21, and
    // the first bar starts 7 points in, at 145.
    return box.left + slot * month_index + slot * (1 - kBarShare) / 2;
}

double bar_width(const ChartBox& box) { return box.width / kMonthsInYear * kBarShare; }

// The scale's top must be above zero, which chart_scale sees to. In a box from 118 to 278 with a
// top of 40, the value 10 lies at 278 - 40 = 238.
double value_y(const ChartBox& box, const ChartScale& scale, double value) {
    return box.top + box.height - box.height * value / scale.top;
}

pdf::Colour outcome_fill(Outcome outcome) {
    switch (outcome) {
        case Outcome::kWon:
            return {.red = 0.16, .green = 0.55, .blue = 0.2};
        case Outcome::kNotWon:
            return {.red = 0.8, .green = 0.15, .blue = 0.15};
        case Outcome::kPending:
            break;
    }
    return {.red = 0.95, .green = 0.7, .blue = 0.1};
}

ReportOutcome write_bid_history_pdf(const BidHistory& history, const std::string& file_name,
                                    const ChartHeading& heading) {
    std::string host;
    // The name is resolved before anything is opened, so a bad path ends here with the DOS error
    // in the message.
    if (const base::Status rc = os::resolve_path(file_name, host); rc != base::Status::kOk) {
        return ReportOutcome{.ok = false,
                             .message = "The PDF file " + file_name + " cannot be made (DOS error " +
                                        base::to_string(rc) + ")."};
    }
    const BidChartPage page = bid_chart_page(pdf_paper(settings()));
    pdf::Document d;
    if (pdf::Result r = pdf::open_document(host, kBidHistoryTitle, page.size, d); !r.ok) {
        return ReportOutcome{.ok = false, .message = std::move(r.message)};
    }
    const std::string title = std::string(kBidHistoryTitle) + std::string(" ── Fiscal Year "_cp) +
                              std::to_string(history.fiscal_year);
    label(d, kMargin, kTitleTop, kTitleText, true, title);
    const std::string date = dos_date_text(heading.today);
    label_right(d, page.size.width - kMargin, kTitleTop, kText + 2, date);
    label(d, kMargin, kTitleTop + 16, kText + 2, false, heading.owner_name);
    draw_chart(d, history, ChartMeasure::kCounts, page.counts);
    draw_chart(d, history, ChartMeasure::kAmounts, page.amounts);
    double y = page.table_top;
    for (const std::string& line : bid_history_table(history)) {
        label(d, kMargin, y, kText, false, line);
        y += kTableRow;
    }
    pdf::end_page(d);
    // Closing can fail as well, so the outcome is settled only after it and not when the drawing
    // is done.
    if (pdf::Result r = pdf::close_document(d); !r.ok) {
        return ReportOutcome{.ok = false, .message = std::move(r.message)};
    }
    return {};
}

}  // namespace reporting
