/*
 * Shows a fiscal year's bids as stacked monthly bars on the 80-column text screen and lets keys
 * change the view. run_bid_history holds the year, the measure and the data read for that year;
 * each turn it redraws the whole chart and waits for a key. The scale is worked out once a drawing
 * and given to both the axis and the bars, so their heights agree. Tab redraws the data at hand,
 * while PgUp and PgDn read another year.
 */
#include "reports/bid_history_screen.h"

#include <algorithm>
#include <cmath>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "base/month_name.h"
#include "data/config.h"
#include "data/settings.h"
#include "reporting/bid_history_pdf.h"
#include "reports/output_device_menu.h"
#include "reports/report_commands.h"
#include "reports/report_run.h"
#include "ui/platform/colour.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/video.h"
#include "ui/widgets/file_dialog.h"
#include "ui/widgets/message_box.h"

namespace reports {

using base::operator""_cp;

namespace {

constexpr int kAxisColumn = 10;  // the scale's line; its figures to the left of it
constexpr int kSlotWidth = 5;
constexpr int kMonthAbbreviation = 3;

// PC colours: green, light red, yellow on black; the shades do the work on
// a monochrome screen.
constexpr int kWonColour = 0x0A;
constexpr int kNotWonColour = 0x0C;
constexpr int kPendingColour = 0x0E;
constexpr int kPlain = 0x07;
constexpr int kBright = 0x0F;

int outcome_colour(reporting::Outcome outcome) {
    if (!platform::is_colour_display()) {
        return kPlain;
    }
    switch (outcome) {
        case reporting::Outcome::kWon:
            return kWonColour;
        case reporting::Outcome::kNotWon:
            return kNotWonColour;
        case reporting::Outcome::kPending:
            break;
    }
    return kPendingColour;
}

std::string measure_name(reporting::ChartMeasure measure) {
    return measure == reporting::ChartMeasure::kCounts ? "Counts" : "Amounts";
}

std::string percent_text(const std::optional<base::Money>& rate) {
    if (!rate) {
        return "none decided";
    }
    const std::string text = base::print_using("###.#%", {*rate});
    // The mask pads on the left, so 45.5 comes as " 45.5%" and loses its blank here. The min keeps
    // substr from throwing if no other character is found.
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// scale.steps has to be at least 1, because the tick rows are divided by it. The vertical line
// goes first, as the ticks are written over it.
void draw_scale(const reporting::ChartScale& scale, reporting::ChartMeasure measure) {
    for (int row = kPlotTop; row < kAxisRow; ++row) {
        platform::write_text("│"_cp, row, kAxisColumn, kPlain);
    }
    for (int s = 0; s <= scale.steps; ++s) {
        // Step 0 falls on the axis row, the last step kPlotRows above it, and step 2 of 4
        // half-way, rounded to a whole row.
        const int row =
            kAxisRow - static_cast<int>(std::lround(static_cast<double>(s) * kPlotRows / scale.steps));
        const std::string label = reporting::axis_text(scale.step * s, measure);
        // Labels end in column 9, beside the line: one of 5 characters starts in column 5. A
        // longer one is cut to its first 9 characters, so that it starts in column 1 and not off
        // the screen.
        const std::string shown = label.size() < kAxisColumn ? label : label.substr(0, kAxisColumn - 1);
        platform::write_text(shown, row, kAxisColumn - static_cast<int>(shown.size()), kPlain);
        platform::write_text(s == 0 ? "└"_cp : "┤"_cp, row, kAxisColumn, kPlain);
    }
    platform::write_text(std::string(static_cast<std::size_t>(80 - kAxisColumn), "─"_cp[0]), kAxisRow,
                         kAxisColumn + 1, kPlain);
}

// stack_tops gives running heights, not the height of each part. If the outcomes in drawing order
// have tops 3, 3 and 7, the first fills rows 0 to 2 above the axis, the second draws nothing and
// the third fills 3 to 6.
void draw_bar(const reporting::BidOutcomes& bids, int month_index, reporting::ChartMeasure measure,
              const reporting::ChartScale& scale) {
    const std::array<int, 3> tops = reporting::stack_tops(bids, measure, scale, kPlotRows);
    int foot = 0;
    for (const reporting::Outcome o : reporting::kOutcomes) {
        const int top = tops[static_cast<std::size_t>(o)];
        const std::string block(static_cast<std::size_t>(kBarWidth), static_cast<char>(outcome_block(o)));
        for (int h = foot; h < top; ++h) {
            platform::write_text(block, kAxisRow - 1 - h, bar_column(month_index), outcome_colour(o));
        }
        // The foot does not sink, so a top below an earlier one cannot make a later part overwrite
        // what is drawn.
        foot = std::max(foot, top);
    }
}

// counts and amounts are indexed won, not won, pending. The totals show both measures, whichever
// one the bars use.
void draw_legend_and_totals(const reporting::BidHistory& history) {
    int column = kAxisColumn;
    for (const reporting::Outcome o : reporting::kOutcomes) {
        const std::string block(2, static_cast<char>(outcome_block(o)));
        platform::write_text(block, kLegendRow, column, outcome_colour(o));
        const std::string label = " " + reporting::outcome_label(o);
        platform::write_text(label, kLegendRow, column + 2, kPlain);
        // Block, label and a gap of 3: a label of 4 characters puts the next block 9 columns on.
        column += 2 + static_cast<int>(label.size()) + 3;
    }
    const reporting::BidOutcomes& y = history.year;
    const auto money = [](base::Money m) {
        return reporting::axis_text(base::money_to_double(m), reporting::ChartMeasure::kAmounts);
    };
    platform::write_text(
        "Year: " + std::to_string(reporting::bids_made(y)) + " bids, " + money(reporting::amount_bid(y)),
        kTotalsRow, 2, kBright);
    platform::write_text("Won " + std::to_string(y.counts[0]) + " (" + money(y.amounts[0]) + ")  Not won " +
                             std::to_string(y.counts[1]) + " (" + money(y.amounts[1]) + ")  Pending " +
                             std::to_string(y.counts[2]) + " (" + money(y.amounts[2]) + ")",
                         kTotalsRow + 1, 2, kPlain);
    platform::write_text(
        "Hit rate: " + percent_text(reporting::hit_rate(y, reporting::ChartMeasure::kCounts)) +
            " by count, " + percent_text(reporting::hit_rate(y, reporting::ChartMeasure::kAmounts)) +
            " by amount",
        kTotalsRow + 2, 2, kPlain);
}

// The chart's PDF, its name asked as a report's is.
void write_pdf(const reporting::BidHistory& history) {
    const widgets::ChosenFiles file =
        widgets::ask_files({.use = widgets::FileUse::kWrite,
                            .title = "Enter File Name",
                            .message = "Enter the file name, including drive & path if desired.",
                            .default_name = pdf_file_name(reporting::kBidHistoryTitle),
                            .mouse = platform::mouse_present});
    if (file.names.empty()) {
        return;
    }
    // Directory and name are joined as they stand, with no separator added. The measure is not
    // passed, so switching between counts and amounts does not change what the PDF is given.
    const reporting::ReportOutcome outcome = reporting::write_bid_history_pdf(
        history, file.directory + file.names.front(),
        {.owner_name = data::settings().owner_name, .today = report_today()});
    tell_failure(outcome);
}

}  // namespace

// Places a month's bar and its name below; month_index counts from 0. The first month gets 10 + 2
// + 0 + 1 = 13, the twelfth 10 + 2 + 55 + 1 = 68.
int bar_column(int month_index) { return kAxisColumn + 2 + month_index * kSlotWidth + 1; }

// The values are code page 437 codes above 127, which the drawing code casts to char to build
// screen text.
unsigned char outcome_block(reporting::Outcome outcome) {
    switch (outcome) {
        case reporting::Outcome::kWon:
            return 219;  // █
        case reporting::Outcome::kNotWon:
            return 178;  // ▓
        case reporting::Outcome::kPending:
            break;
    }
    return 176;  // ░
}

void draw_bid_history(const reporting::BidHistory& history, reporting::ChartMeasure measure) {
    // Blanks come first because a bar of the previous year or measure may be taller than the new
    // one and would stay visible.
    platform::fill_rect({}, ' ', kPlain);
    platform::write_text(std::string(reporting::kBidHistoryTitle) + std::string(" ── Fiscal Year "_cp) +
                             std::to_string(history.fiscal_year) + std::string(" ── "_cp) +
                             measure_name(measure),
                         kChartTitleRow, 2, kBright);
    const reporting::ChartScale scale = reporting::chart_scale(history, measure);
    draw_scale(scale, measure);
    for (int t = 0; t < reporting::kMonthsInYear; ++t) {
        draw_bar(history.bids[static_cast<std::size_t>(t)], t, measure, scale);
        const std::string month =
            base::month_name(history.months[static_cast<std::size_t>(t)].month).substr(0, kMonthAbbreviation);
        platform::write_text(month, kMonthRow, bar_column(t), kPlain);
    }
    draw_legend_and_totals(history);
    platform::write_text("Tab counts/amounts   PgUp/PgDn fiscal year   P PDF file   Esc leave", kKeysRow, 2,
                         kBright);
    platform::locate(kKeysRow, 1);
}

// The Reports menu's command: the chart of the current fiscal year.
void run_bid_history() {
    int fiscal_year = data::current_fiscal_year;
    reporting::ChartMeasure measure = reporting::ChartMeasure::kCounts;
    reporting::BidHistory history = reporting::bid_history(fiscal_year);
    for (;;) {
        // A year whose months could not all be read is not drawn as if empty.
        if (!history.unread.empty()) {
            // Tested on each turn, so it covers the first year and each one paged to; the note
            // ends the command, not just that year.
            widgets::show_note(history.unread);
            return;
        }
        draw_bid_history(history, measure);
        // A key not handled below just redraws the chart.
        const int key = platform::key_code(platform::read_key());
        if (key == platform::kEsc) {
            return;
        }
        if (key == platform::kTab) {
            measure = measure == reporting::ChartMeasure::kCounts ? reporting::ChartMeasure::kAmounts
                                                                  : reporting::ChartMeasure::kCounts;
        } else if (key == platform::kPgUp || key == platform::kPgDn) {
            fiscal_year += key == platform::kPgUp ? -1 : 1;
            // Has to follow the change of year, as the drawing and the PDF take the year from
            // history, not from fiscal_year.
            history = reporting::bid_history(fiscal_year);
        } else if (key == 'P' || key == 'p') {
            write_pdf(history);
        }
    }
}

}  // namespace reports
