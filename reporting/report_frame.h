#pragma once
// What the four reports share beyond the channel: the date a run takes as
// today and its DOS text, the colours of the screen, the run's page count
// and line counter, the page check, the owner-and-date heading of the
// history reports, the emphasised passages (printer codes or reversed
// colours) and the exact shares the breakdowns print.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/money.h"
#include "data/job_store.h"
#include "data/printer_definitions.h"
#include "reporting/report_channel.h"

namespace reporting {

struct ReportDate {
    int month = 0;
    int day = 0;
    int year = 0;
};

// Two-digit month, hyphen, two-digit day, hyphen, four-digit year:
// "05-15-1994".
std::string dos_date_text(const ReportDate& date);

// The screen colours of a report on "SCRN:"; the reversed colours of the
// breakdowns are the heading colours with foreground and background swapped.
struct ReportColours {
    int heading = 0x70;
    int body = 0x07;
};
int reversed_colour(int attribute);

// Where a report goes and what it is written with; the menu commands and
// lwtool fill it in the same way.
struct ReportSetting {
    std::string device_name{};  // "SCRN:", "LPT1:" to "LPT3:" or a DOS file name
    ReportScreen screen{};      // for "SCRN:"
    ReportColours colours{};
    std::string owner_name{};  // CP437
    ReportDate today{};
    // The CSV form (a disk file only): the figures' rows, no headings.
    ReportForm form = ReportForm::kPrinted;
};

// How a run ended.
enum class ReportEnd { kCompleted, kCancelled };
struct [[nodiscard]] ReportOutcome {
    bool ok = true;         // the channel opened, was written and closed
    std::string message{};  // for the user when !ok
    ReportEnd end = ReportEnd::kCompleted;
};

// One run: the channel with the definitions whose control strings it sends,
// and the page and line counts of the paginating reports.
struct ReportRun {
    ReportChannel channel{};
    data::PrinterDefinition printer{};
    data::FontDefinition font{};
    ReportColours colours{};
    std::string owner_name{};
    std::string date_text{};
    int page = 0;
    int lines = 0;
    int line_budget = 0;
    // The job book as it stood when the run started, for all its walks.
    data::ReadSnapshot snapshot{};
    // A read of the job book that failed part way (note_walk_end).
    base::Status read_failure = base::Status::kOk;
};

// Whether a walk that stopped with rc came to the end of its index (or met
// an empty one), as a walk ends; any other status but kOk is a failed read.
bool is_walk_end(base::Status rc);
// The message of a report that could not read the job book: "The job book
// cannot be read: " and why, the store's reason where it has one, else the
// status's number.
std::string job_book_cannot_be_read(std::string_view why);
std::string job_book_read_failure(base::Status rc);
// Keeps a failed read of a report's walk, which finish_report_run tells
// instead of the report's end: a report cut short is never taken for one
// that is whole.
void note_walk_end(ReportRun& run, base::Status rc);

// The configured lines per page; 55 while the record holds 0 (a new
// Config.KTB keeps the 0 until it is loaded again).
int configured_lines_per_page();

// Opens the channel on the setting's device, in its form, with the active
// printer and font (active_printer, active_font), for lines of `columns`.
// False with the reason in outcome.
bool start_report_run(const ReportSetting& setting, std::string_view title, int columns, ReportRun& run,
                      ReportOutcome& outcome);
// Closes the channel; the outcome tells whether it was cancelled or failed.
ReportOutcome finish_report_run(ReportRun& run);

// The page check of the paginating reports: when the line counter is above
// the line budget, the page ends (the pause on the screen, whose Esc
// cancels; a form feed elsewhere) and `heading` writes the next heading.
// True when a page break happened.
template <typename Heading>
bool check_page(ReportRun& run, Heading&& heading) {
    if (run.lines <= run.line_budget) {
        return false;
    }
    end_page(run.channel);
    heading();
    return true;
}

// The heading of the history reports: InitCodes, SelectCodes, EmphasisOn
// (the screen cleared in the heading colour instead), the title line, the
// owner line, EmphasisOff with its line end (the body colour on the
// screen), then two empty lines.
void write_owner_heading(ReportRun& run, std::string_view title_line);

// An emphasised passage: EmphasisOn (on the screen the reversed colours)
// before it, and after it EmphasisOff with a line end (the body colours).
void begin_emphasis(ReportRun& run);
void end_emphasis(ReportRun& run);

// The end text as the paginating reports write it: on a printer or disk file
// between the trimmed EmphasisOn and EmphasisOff, as text (its printable
// characters count in the column); on the screen plain, in the heading
// colour, which this sets.
std::string emphasised_end_text(ReportRun& run);

// part x 100 / whole as a money value (so masks show it), exact and rounded
// to `decimals` places (halves away from zero, or to the even neighbour);
// 0 when whole is not above 0.
using base::HalfRounding;
base::Money percentage_of(base::Money part, base::Money whole, int decimals, HalfRounding halves);

}  // namespace reporting
