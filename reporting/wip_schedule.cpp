#include "reporting/wip_schedule.h"

#include <cstdio>
#include <span>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "data/csv.h"
#include "data/job_keys.h"
#include "data/job_store.h"
#include "reporting/wip_figures.h"
#include "reporting/wip_pdf.h"

namespace reporting {

using data::csv_count;
using data::csv_date;
using data::csv_line;
using data::csv_money;
using data::csv_percent;
using data::csv_text;
using data::decode_job;
using data::job_code_of;
using data::JobRecord;
using data::kJobRecordSize;
using data::line_number;
using data::LineStep;
using data::step_walk;
using data::Walk;

namespace {

using base::Money;
using base::operator""_cp;
using base::Status;

enum class Value {
    kContract,
    kEstimatedCost,
    kPercentComplete,
    kEarned,
    kBilled,
    kBacklog,
    kProfitEarned,
    kGrossProfit,
    kMargin,
    kFade,
    kOverBilling,
    kUnderBilling,
    kNetBilling,  // over billing less under billing: the screen's one billing column
};

// A figure's slot: on which line of a job (0 or 1), from which column, how
// wide, and the two heading lines, right-aligned in it.
struct Slot {
    int line;
    int start;
    int width;
    Value value;
    std::string_view top;
    std::string_view bottom;
};

constexpr Slot kPrintedSlots[] = {
    {0, 50, 13, Value::kContract, "Contract", "Price"},
    {0, 64, 13, Value::kEstimatedCost, "Est. Total", "Cost"},
    {0, 78, 8, Value::kPercentComplete, "Percent", "Complete"},
    {0, 87, 13, Value::kEarned, "Earned", "Revenue"},
    {0, 101, 13, Value::kBilled, "Billed", "to Date"},
    {0, 115, 13, Value::kBacklog, "Backlog", ""},
    {1, 50, 13, Value::kProfitEarned, "Gross Profit", "Earned"},
    {1, 64, 13, Value::kGrossProfit, "Est. Gross", "Profit"},
    {1, 78, 8, Value::kMargin, "Margin", ""},
    {1, 87, 13, Value::kFade, "Fade (-)", "or Gain"},
    {1, 101, 13, Value::kOverBilling, "Over", "Billing"},
    {1, 115, 13, Value::kUnderBilling, "Under", "Billing"},
};

constexpr Slot kScreenSlots[] = {
    {0, 10, 14, Value::kContract, "Contract", "Price"},
    {0, 25, 8, Value::kPercentComplete, "Percent", "Complete"},
    {0, 34, 14, Value::kEarned, "Earned", "Revenue"},
    {0, 49, 14, Value::kBilled, "Billed", "to Date"},
    {0, 64, 14, Value::kNetBilling, "Over (Under)", "Billing"},
};

const base::FormatMask kPrintedMoney = base::read_mask("##,###,###.##");
const base::FormatMask kScreenMoney = base::read_mask("###,###,###.##");
const base::FormatMask kPercentMask = base::read_mask("###.##%");

// The printed form and the screen's.
struct Form {
    std::span<const Slot> slots;
    const base::FormatMask* money_mask;
    int job_lines;  // lines a job takes, the empty one after it included
    int row_lines;  // lines of the figures of a row
    int date_column;
    int page_column;
    int rule_length;
    int heading_lines;
    bool description;
};

constexpr Form kPrinted{.slots = kPrintedSlots,
                        .money_mask = &kPrintedMoney,
                        .job_lines = 3,
                        .row_lines = 2,
                        .date_column = 122,
                        .page_column = 124,
                        .rule_length = 127,
                        .heading_lines = 9,
                        .description = true};
constexpr Form kScreen{.slots = kScreenSlots,
                       .money_mask = &kScreenMoney,
                       .job_lines = 1,
                       .row_lines = 1,
                       .date_column = 70,
                       .page_column = 72,
                       .rule_length = 77,
                       .heading_lines = 7,
                       .description = false};

constexpr std::string_view kPageMask = "Page ###";
constexpr int kStatusColumn = 8;
constexpr int kDescriptionColumn = 10;
const char kRule = "─"_cp[0];

struct WipRun {
    ReportRun run;
    WipScheduleOptions options;
    WorkSelection selection;
    const Form* form = &kPrinted;
    std::string title;
    std::string subtitle;
    std::array<WipTotals, 2> groups{};  // 0: on hand ("Y"), 1: completed ("C")
    WipTotals total;
    // Reused: a job's lines, and one figure before it is aligned.
    ReportLine line;
    std::string figure;

    bool combined() const { return selection.status_set.size() > 1; }
};

std::string subtitle_of(const WorkReportOptions& options) {
    switch (options.type) {
        case WorkReportType::kOnHand:
            return "Work On-hand (Y jobs)";
        case WorkReportType::kCompleted:
            return "Work Completed (C jobs)" + work_fiscal_year_text(options);
        case WorkReportType::kCombined:
            return "Combined (Y & C jobs)" + work_fiscal_year_text(options);
    }
    return {};
}

// Blanks up to column n, or one blank when the line is already there: a
// figure that overflows its slot moves the rest of the line on, never onto
// a new line.
void move_on_to(ReportLine& line, int n) {
    const int column = column_of(line);
    write_blanks(line, column + 1 < n ? n - 1 - column : 1);
}

void write_right_aligned(ReportLine& line, const Slot& slot, std::string_view text) {
    if (text.empty()) {
        return;
    }
    move_on_to(line, slot.start + slot.width - static_cast<int>(text.size()));
    write_text(line, text);
}

void append_percent(std::string& out, const std::optional<Money>& percent) {
    if (percent) {
        base::append_using(out, kPercentMask, {*percent});
    }
}

void append_value(std::string& out, const Form& form, const WipFigures& f, Value value) {
    const auto money = [&out, &form](Money m) { base::append_using(out, *form.money_mask, {m}); };
    switch (value) {
        case Value::kContract:
            return money(f.in.contract);
        case Value::kEstimatedCost:
            return money(f.estimated_cost);
        case Value::kPercentComplete:
            return append_percent(out, f.percent_complete);
        case Value::kEarned:
            return money(f.earned);
        case Value::kBilled:
            return money(f.in.billed);
        case Value::kBacklog:
            return money(f.backlog);
        case Value::kProfitEarned:
            return money(f.profit_earned);
        case Value::kGrossProfit:
            return money(f.gross_profit);
        case Value::kMargin:
            return append_percent(out, f.margin);
        case Value::kFade:
            return money(f.fade);
        case Value::kOverBilling:
            return money(f.over_billing);
        case Value::kUnderBilling:
            return money(f.under_billing);
        case Value::kNetBilling:
            return money(Money{f.over_billing.raw - f.under_billing.raw});
    }
}

// The figures of one line of a row; the line ends.
void write_figures(WipRun& w, const WipFigures& f, int line) {
    for (const Slot& slot : w.form->slots) {
        if (slot.line == line) {
            w.figure.clear();
            append_value(w.figure, *w.form, f, slot.value);
            write_right_aligned(w.line, slot, w.figure);
        }
    }
    end_line(w.line);
}

void write_headings(WipRun& w, int line) {
    ReportLine& out = w.line;
    start_line(out, w.run.channel);
    for (const bool top : {true, false}) {
        if (line == 0 && !top) {
            write_text(out, "Job");
            if (w.form->description) {
                move_to_column(out, kDescriptionColumn);
                write_text(out, "Description");
            }
        }
        for (const Slot& slot : w.form->slots) {
            if (slot.line == line) {
                write_right_aligned(out, slot, top ? slot.top : slot.bottom);
            }
        }
        end_line(out);
    }
    send_line(w.run.channel, out);
}

void write_heading(WipRun& w) {
    ReportRun& run = w.run;
    ReportChannel& ch = run.channel;
    ++run.page;
    start_page_heading(ch, run.printer, run.font, run.colours.heading);
    write_text(ch, w.title);
    move_to_column(ch, w.form->date_column);
    write_line(ch, run.date_text);
    write_text(ch, run.owner_name);
    move_to_column(ch, w.form->page_column);
    write_line(ch, base::print_using(kPageMask, {run.page}));
    write_text(ch, w.subtitle);
    if (sends_printer_codes(ch)) {
        send_code(ch, run.printer.emphasis_off);
    } else {
        set_colour(ch, run.colours.body);
    }
    end_line(ch);
    end_line(ch);
    for (int line = 0; line < w.form->row_lines; ++line) {
        write_headings(w, line);
    }
    send_pdf_mark(ch, wip_heading_mark());
    write_line(ch, std::string(static_cast<std::size_t>(w.form->rule_length), kRule));
    run.lines = w.form->heading_lines;
}

std::string status_text(char status) { return status == ' ' ? std::string() : std::string(1, status); }

void write_csv(WipRun& w, std::string_view row, std::string_view job, char status, std::string_view label,
               std::int32_t jobs, const WipFigures& f) {
    if (!writes_csv(w.run.channel)) {
        return;  // the printed form: no row to make
    }
    const ReportDate& d = w.options.as_of;
    write_csv_row(w.run.channel, csv_line({csv_date(d.month, d.day, d.year),
                                           csv_text(row),
                                           csv_text(job),
                                           csv_text(status_text(status)),
                                           csv_text(label),
                                           csv_count(jobs),
                                           csv_money(f.in.contract),
                                           csv_money(f.in.costs),
                                           csv_money(f.in.cost_to_complete),
                                           csv_money(f.estimated_cost),
                                           csv_percent(f.percent_complete),
                                           csv_money(f.earned),
                                           csv_money(f.in.billed),
                                           csv_money(f.over_billing),
                                           csv_money(f.under_billing),
                                           csv_money(f.gross_profit),
                                           csv_percent(f.margin),
                                           csv_money(f.profit_earned),
                                           csv_money(f.in.bid_profit),
                                           csv_money(f.fade),
                                           csv_money(f.backlog)}));
}

void write_csv_header(ReportChannel& ch) {
    write_csv_row(ch, csv_line({{"as of"},
                                {"row"},
                                {"job number"},
                                {"status"},
                                {"description"},
                                {"jobs"},
                                {"contract price"},
                                {"costs to date"},
                                {"estimated cost to complete"},
                                {"estimated total cost"},
                                {"percent complete"},
                                {"earned revenue"},
                                {"billed to date"},
                                {"over billing"},
                                {"under billing"},
                                {"estimated gross profit"},
                                {"gross profit margin percent"},
                                {"gross profit earned to date"},
                                {"estimated gross profit at time of bid"},
                                {"gross profit fade or gain"},
                                {"backlog"}}));
}

// The row's figures for the PDF's bars; only a PDF is given them.
void send_row_mark(ReportChannel& ch, const WipFigures& f) {
    if (writes_pdf(ch)) {
        send_pdf_mark(ch, wip_row_mark(f));
    }
}

void write_job(WipRun& w, const JobRecord& first, const WipFigures& f) {
    send_row_mark(w.run.channel, f);
    ReportLine& line = w.line;
    start_line(line, w.run.channel);
    const std::string_view number = std::string_view(first.code).substr(0, 6);
    append_safe_report_text(line.text, number);
    if (w.combined()) {
        move_to_column(line, kStatusColumn);
        append_safe_report_text(line.text, std::string_view(&first.status, 1));
    }
    if (w.form->description) {
        move_to_column(line, kDescriptionColumn);
        append_safe_report_text(line.text, first.description);
    }
    for (int row = 0; row < w.form->row_lines; ++row) {
        write_figures(w, f, row);
    }
    for (int row = w.form->row_lines; row < w.form->job_lines; ++row) {
        end_line(line);
    }
    send_line(w.run.channel, line);
    w.run.lines += w.form->job_lines;
    write_csv(w, "job", number, first.status, first.description, 1, f);
    add_to_totals(w.groups[first.status == 'C' ? 1 : 0], f);
    add_to_totals(w.total, f);
}

// One walk of JobNdx.KTB: a job's continuation lines follow its line 0.
void walk_jobs(WipRun& w) {
    ReportChannel& ch = w.run.channel;
    std::string key;
    std::string record(kJobRecordSize, ' ');
    Status rc = step_walk(Walk::kJobCodes, LineStep::kFirst, key, record);
    JobRecord first;
    JobRecord next;
    while (rc == Status::kOk && !poll_cancel(ch)) {
        decode_job(record, first);
        const bool taken = line_number(first) == 0 && takes_line(w.selection, first);
        WipInputs job;
        add_line(job, first);
        // The lines of a job not taken are passed over undecoded.
        while ((rc = step_walk(Walk::kJobCodes, LineStep::kNext, key, record)) == Status::kOk &&
               line_number(record) != 0) {
            if (taken) {
                decode_job(record, next);
                add_line(job, next);
            }
        }
        if (taken) {
            write_job(w, first, wip_figures(job));
            check_page(w.run, [&w] { write_heading(w); });
        }
    }
    note_walk_end(w.run, rc);
}

std::string jobs_text(std::int32_t jobs) { return std::to_string(jobs) + (jobs == 1 ? " job" : " jobs"); }

void write_total(WipRun& w, std::string_view printed_label, std::string_view screen_label, char status,
                 const WipTotals& totals) {
    const WipFigures f = total_figures(totals);
    send_row_mark(w.run.channel, f);
    start_line(w.line, w.run.channel);
    write_text(w.line, w.form->description ? std::string(printed_label) + " (" + jobs_text(totals.jobs) + ")"
                                           : std::string(screen_label));
    for (int line = 0; line < w.form->row_lines; ++line) {
        write_figures(w, f, line);
    }
    send_line(w.run.channel, w.line);
    w.run.lines += w.form->row_lines;
    write_csv(w, status == ' ' ? "total" : "group", "", status, printed_label, totals.jobs, f);
}

void write_totals(WipRun& w) {
    ReportRun& run = w.run;
    const int rows = w.combined() ? 3 : 1;
    if (!run.channel.cancelled && run.lines + 1 + rows * w.form->row_lines > run.line_budget) {
        end_page(run.channel);
        write_heading(w);
    }
    write_line(run.channel, std::string(static_cast<std::size_t>(w.form->rule_length), kRule));
    ++run.lines;
    if (w.combined()) {
        write_total(w, "Work In Progress", "Y jobs", 'Y', w.groups[0]);
        write_total(w, "Work Completed", "C jobs", 'C', w.groups[1]);
    }
    write_total(w, "Total", "Total", ' ', w.total);
}

}  // namespace

std::string wip_schedule_title(const ReportDate& as_of) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", as_of.month % 100, as_of.day % 100,
                  as_of.year % 10000);
    return std::string(kWipScheduleTitle) + " as of " + date;
}

ReportOutcome write_wip_schedule(const ReportSetting& setting, const WipScheduleOptions& options) {
    WipRun w;
    ReportOutcome outcome;
    if (!start_report_run(setting, kWipScheduleTitle, kWipScheduleColumns, w.run, outcome)) {
        return outcome;
    }
    w.options = options;
    w.selection = work_selection(options.work);
    w.form = sends_printer_codes(w.run.channel) ? &kPrinted : &kScreen;
    use_wip_band(w.run.channel);
    w.title = wip_schedule_title(options.as_of);
    w.subtitle = subtitle_of(options.work);
    w.run.line_budget = sends_printer_codes(w.run.channel) ? configured_lines_per_page() : kWipScreenLines;
    write_csv_header(w.run.channel);
    write_heading(w);
    walk_jobs(w);
    write_totals(w);
    write_end_line(w.run.channel, w.run.printer, w.run.colours.heading);
    return finish_report_run(w.run);
}

}  // namespace reporting
