/*
 * Frames a report's run around its channel. start_report_run takes the job book snapshot, copies
 * the active definitions and opens the channel; finish_report_run closes both and turns what the
 * run recorded into an outcome. In between, the heading and emphasis helpers send control strings
 * to a printer or file, or set colours on the screen. Failed reads are kept in the run by
 * note_walk_end and come out only at the finish.
 */
#include "reporting/report_frame.h"

#include <cstdio>

#include "base/text.h"
#include "data/config.h"
#include "data/job_store.h"

namespace reporting {

using data::active_font;
using data::active_printer;
using data::kLinesPerPageWhenUnset;
using data::program_config;

std::string dos_date_text(const ReportDate& date) {
    char text[16];
    // The remainders bound each field, so the text fits: even negative values give at most 3 + 1 +
    // 3 + 1 + 5 = 13 characters and the terminator.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month % 100, date.day % 100, date.year % 10000);
    return text;
}

// Swaps the two halves of the low byte: 0x70 becomes 0x07, and 0x1E becomes 0xE1. Higher bits are
// dropped.
int reversed_colour(int attribute) { return ((attribute & 0x0F) << 4) | ((attribute >> 4) & 0x0F); }

int configured_lines_per_page() {
    return program_config.lines_per_page > 0 ? program_config.lines_per_page : kLinesPerPageWhenUnset;
}

bool is_walk_end(base::Status rc) { return rc == base::Status::kEndOfIndex || rc == base::Status::kEmptyIndex; }

std::string job_book_cannot_be_read(std::string_view why) {
    return "The job book cannot be read: " + std::string(why);
}

std::string job_book_read_failure(base::Status rc) {
    const std::string why = data::job_store_problem();
    return job_book_cannot_be_read(why.empty() ? "error " + std::to_string(base::status_number(rc)) : why);
}

// The first failed read wins; a later one does not replace it.
void note_walk_end(ReportRun& run, base::Status rc) {
    if (rc != base::Status::kOk && !is_walk_end(rc) && run.read_failure == base::Status::kOk) run.read_failure = rc;
}

bool start_report_run(const ReportSetting& setting, std::string_view title, int columns, ReportRun& run,
                      ReportOutcome& outcome) {
    run = ReportRun{};
    // Comes before the channel is opened, so a job book that cannot be read leaves an existing
    // report file untouched.
    if (std::string why; run.snapshot.begin(why) != base::Status::kOk) {
        outcome = ReportOutcome{.ok = false, .message = job_book_cannot_be_read(why)};
        return false;
    }
    // Copies, so that each heading of the run sends the same strings even if the active
    // definitions change meanwhile.
    run.printer = active_printer;
    run.font = active_font;
    run.colours = setting.colours;
    // Made printable once here; write_owner_heading writes it as it stands.
    run.owner_name = safe_report_text(setting.owner_name);
    run.date_text = dos_date_text(setting.today);
    const ChannelResult opened = open_report_channel(
        setting.device_name,
        ChannelOptions{
            .title = std::string(title), .columns = columns, .form = setting.form, .screen = setting.screen},
        run.channel);
    if (!opened.ok) {
        outcome = ReportOutcome{.ok = false, .message = opened.message};
        return false;
    }
    // Has to follow the opening, which resets the whole channel and its colour with it.
    set_colour(run.channel, run.colours.body);
    return true;
}

ReportOutcome finish_report_run(ReportRun& run) {
    const ReportEnd end = run.channel.cancelled ? ReportEnd::kCancelled : ReportEnd::kCompleted;
    const ChannelResult closed = close_report_channel(run.channel);
    run.snapshot.end();
    // A channel failure goes before a failed read: the read is reported only when the closing went
    // well. A cancelled run with neither is still ok, and end alone tells of the cancelling.
    if (closed.ok && run.read_failure != base::Status::kOk) {
        return ReportOutcome{.ok = false, .message = job_book_read_failure(run.read_failure), .end = end};
    }
    return ReportOutcome{.ok = closed.ok, .message = closed.message, .end = end};
}

// The heading takes five line ends on a printer or file and four on the screen, where no line is
// spent on the emphasis codes. A caller that counts lines has to allow for that.
void write_owner_heading(ReportRun& run, std::string_view title_line) {
    start_page_heading(run.channel, run.printer, run.font, run.colours.heading);
    write_line(run.channel, title_line);
    write_line(run.channel, run.owner_name);
    if (sends_printer_codes(run.channel)) {
        send_code(run.channel, run.printer.emphasis_off);
        end_line(run.channel);
    } else {
        set_colour(run.channel, run.colours.body);
    }
    end_line(run.channel);
    end_line(run.channel);
}

void begin_emphasis(ReportRun& run) {
    if (sends_printer_codes(run.channel)) {
        send_code(run.channel, run.printer.emphasis_on);
    } else {
        set_colour(run.channel, reversed_colour(run.colours.heading));
    }
}

void end_emphasis(ReportRun& run) {
    if (sends_printer_codes(run.channel)) {
        send_code(run.channel, run.printer.emphasis_off);
        // On a printer or file the column is back at 0 after this. The screen branch ends no line,
        // so text there goes on where it stood.
        end_line(run.channel);
    } else {
        set_colour(run.channel, run.colours.body);
    }
}

std::string emphasised_end_text(ReportRun& run) {
    const std::string text = end_line_text(run.channel, true);
    if (!sends_printer_codes(run.channel)) {
        // The channel uses the colour in force when text is written, so it is set before the
        // caller gets the text to write.
        set_colour(run.channel, run.colours.heading);
        return text;
    }
    return base::trim_field(run.printer.emphasis_on) + text + base::trim_field(run.printer.emphasis_off);
}

base::Money percentage_of(base::Money part, base::Money whole, int decimals, HalfRounding halves) {
    if (whole.raw <= 0) {
        return base::Money{};
    }
    // One hundred in raw money units. The scales of part and whole cancel out: 25.00 of 200.00
    // gives 25 x 100 / 200 = 12.5. A calculation that yields no value counts as 0.
    constexpr base::Money kHundred{100 * base::kMoneyScale};
    return base::money_mul_div(part, kHundred, whole, decimals, halves).value_or(base::Money{});
}

}  // namespace reporting
