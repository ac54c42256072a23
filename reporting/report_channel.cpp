/*
 * Carries a report's bytes to the screen, a print job, a disk file or a PDF. Opening fixes the
 * device kind and the form; after that the text writers go through send, which drops what the
 * channel must not carry and counts columns, and then put, which picks the route. CSV rows skip
 * send and go straight to put. The first error stays in the channel's failure text, which stops
 * further output to a job or PDF until the closing turns it into a result. The ReportLine
 * functions do the same column arithmetic on a string, and send_line hands that over in one piece.
 */
#include "reporting/report_channel.h"

#include <algorithm>
#include <cassert>

#include "base/text.h"
#include "data/config.h"
#include "data/csv.h"
#include "data/settings.h"
#include "os/file_services.h"
#include "reporting/report_frame.h"

namespace reporting {

using data::active_font;
using data::active_printer;
using data::device_kind;
using data::device_port;
using data::DeviceKind;
using data::effective_pitch;
using data::FontDefinition;
using data::FontSlot;
using data::kUtf8ByteOrderMark;
using data::PrinterDefinition;
using data::program_config;
using data::settings;

namespace {

// The widest line, in inches, that still goes on an upright page; text_layout turns the page only
// above it.
constexpr int kUprightInches = 8;
constexpr char kBackspace = '\b';
constexpr char kCarriageReturn = '\r';

// Keeps the first message only. The text doubles as the failed flag that put, finish_pdf and the
// closing test, so an empty message would leave the channel counted as good.
void fail(ReportChannel& channel, std::string message) {
    if (channel.failure.empty()) {
        channel.failure = std::move(message);
    }
}

// Line feeds, form feeds and other control bytes leave the count alone; only a carriage return
// resets it. The bytes "AB", CR, LF, "C" give 1, 2, 0, 0, 1.
void count_columns(ReportChannel& channel, std::string_view bytes) {
    for (const char c : bytes) {
        if (c == kCarriageReturn) {
            // The cast matters where char is signed: CP437 characters from 128 up would otherwise
            // compare as negative, fall below the blank and not be counted.
            channel.column = 0;
        } else if (static_cast<unsigned char>(c) >= ' ') {
            ++channel.column;
        } else if (c == kBackspace && channel.kind == DeviceKind::kPrinter && channel.column > 0) {
            // The test for a column above 0 keeps the count from going negative, which
            // move_to_column relies on when it works out its blanks.
            --channel.column;
        }
    }
}

// Text moves the column on; a control string sends bytes that put nothing
// on the paper, so its printable bytes (the "@" of ESC @) do not count.
enum class Counted { kYes, kNo };

// The report's bytes to the PDF's pages, the file made on the first ones.
void put_pdf(ReportChannel& channel, std::string_view bytes) {
    // The pages are stored in the channel only once the PDF has opened, so a set pdf_pages means
    // an open PDF. After a failed opening it stays null and the failure text is set.
    if (!channel.pdf_pages) {
        auto pages = std::make_unique<ReportPdf>();
        if (pdf::Result r = open_report_pdf(channel.pdf, channel.pdf_file, *pages); !r.ok) {
            fail(channel, std::move(r.message));
            return;
        }
        channel.pdf_pages = std::move(pages);
    }
    add_report_bytes(*channel.pdf_pages, bytes);
}

// Does not look at channel.open; its callers do that. The screen is served before the failure
// test, as no job or PDF stands behind it. CSV rows and printed text share the last route, the
// print job.
void put(ReportChannel& channel, std::string_view bytes) {
    if (channel.kind == DeviceKind::kScreen) {
        channel.screen.write(bytes, channel.attribute);
        return;
    }
    if (!channel.failure.empty()) {
        return;
    }
    if (channel.form == ReportForm::kPdf) {
        put_pdf(channel, bytes);
        return;
    }
    if (os::PrintResult r = os::write_print_job(channel.output, bytes); !r.ok) {
        fail(channel, std::move(r.message));
    }
}

// The report's lines; a CSV channel carries only its rows.
void send(ReportChannel& channel, std::string_view bytes, Counted counted = Counted::kYes) {
    if (!channel.open || bytes.empty() || channel.form == ReportForm::kCsv) {
        return;
    }
    // Columns are counted before put, and so also when put drops the bytes after a failure: a
    // report that goes on writing keeps the same layout decisions to its end.
    if (counted == Counted::kYes) {
        count_columns(channel, bytes);
    }
    put(channel, bytes);
}

ChannelResult open_failed(std::string message) {
    return ChannelResult{.ok = false, .message = std::move(message)};
}

// The PDF written out; one that failed is dropped, and its file with it.
void finish_pdf(ReportChannel& channel) {
    // The empty write makes the PDF when the report sent no bytes at all, so that there is one to
    // close.
    if (channel.failure.empty()) {
        put_pdf(channel, {});
    }
    // Tested a second time because the empty write may itself have failed to open the PDF, which
    // leaves pdf_pages null and not to be dereferenced.
    if (channel.failure.empty()) {
        if (pdf::Result r = close_report_pdf(*channel.pdf_pages); !r.ok) {
            fail(channel, std::move(r.message));
        }
    }
    channel.pdf_pages.reset();
}

}  // namespace

ReportPdfLayout report_pdf_layout(std::string_view title, int columns) {
    // The same choice of slot as in open_report_channel; the two must agree for the PDF to be laid
    // out like the printed form.
    const FontSlot& slot = columns > kNarrowColumns ? program_config.wide_font : program_config.report_font;
    // send_code trims its fields the same way, so the strings given to the layout match the bytes
    // that arrive in the stream.
    const auto trimmed = [](std::string_view field) { return base::trim_field(field); };
    return ReportPdfLayout{
        .title = std::string(title),
        .columns = columns,
        .text = text_layout(active_font, slot.size, configured_lines_per_page(), columns),
        .paper = pdf_paper(settings()),
        .emphasis_on = trimmed(active_printer.emphasis_on),
        .emphasis_off = trimmed(active_printer.emphasis_off),
        .other_codes = {trimmed(active_printer.init_codes), trimmed(active_printer.underline_on),
                        trimmed(active_printer.underline_off), trimmed(active_printer.subtitle_on),
                        trimmed(active_printer.subtitle_off), trimmed(active_font.select_codes)},
    };
}

// A report of up to 80 columns stays upright whatever its pitch. A wider one is divided by the
// pitch: 210 columns at 17 give 12, above 8, so landscape; 136 at 17 give 8, so upright. A pitch
// of 0 or less is tested first, which avoids dividing by zero, and turns a wide report on its
// side.
os::TextLayout text_layout(const FontDefinition& font, int chosen_size, int lines_per_page, int columns) {
    const int pitch = effective_pitch(font, chosen_size);
    return os::TextLayout{
        .characters_per_inch = pitch,
        .lines_per_page = lines_per_page,
        .landscape = columns > kNarrowColumns && (pitch <= 0 || columns / pitch > kUprightInches),
    };
}

ChannelResult open_report_channel(std::string_view device_name, const ChannelOptions& options,
                                  ReportChannel& channel) {
    // Everything from an earlier use is dropped here, a kept failure and the cancel flag included.
    // Since open starts false, each early return below leaves a closed channel.
    channel = ReportChannel{};
    channel.device_name = std::string(device_name);
    channel.kind = device_kind(device_name);
    channel.form = options.form;
    channel.screen = options.screen;
    // The CSV and PDF forms need a disk file. This is an assertion, so callers must keep the rule
    // themselves in builds without assertions.
    assert(channel.form == ReportForm::kPrinted || channel.kind == DeviceKind::kDiskFile);
    if (channel.kind == DeviceKind::kScreen) {
        // The four procedures called without a test later on. esc_pressed is not among them, as
        // poll_cancel checks for it.
        assert(channel.screen.write && channel.screen.write_at && channel.screen.clear &&
               channel.screen.continue_or_cancel);
        channel.open = true;
        return {};
    }
    os::PrinterDestination destination;
    if (channel.kind == DeviceKind::kPrinter) {
        // Ports are numbered from 1 and the array from 0: port 1 takes entry 0.
        destination = settings().lpt[static_cast<std::size_t>(device_port(device_name)) - 1];
    } else {
        std::string host;
        if (const base::Status rc = os::resolve_path(device_name, host); rc != base::Status::kOk) {
            return open_failed("The report file " + std::string(device_name) + " cannot be made (DOS error " +
                               base::to_string(rc) + ").");
        }
        // A disk file becomes a destination like any other, so that one print job interface serves
        // both printers and files.
        destination = os::PrinterDestination{.kind = os::PrinterKind::kFile, .target = host};
    }
    const bool wide = options.columns > kNarrowColumns;
    const FontSlot& slot = wide ? program_config.wide_font : program_config.report_font;
    const os::PrintJobOptions job{
        .title = options.title,
        .layout = text_layout(active_font, slot.size, program_config.lines_per_page, options.columns),
    };
    // Nothing is opened for a PDF here, only the target and layout are kept. A file that cannot be
    // made therefore shows up at the first bytes or at the closing, not in this function's result.
    if (channel.form == ReportForm::kPdf) {
        channel.pdf_file = destination.target;
        channel.pdf = report_pdf_layout(options.title, options.columns);
    } else if (os::PrintResult r = os::open_print_job(destination, job, channel.output); !r.ok) {
        return open_failed(std::move(r.message));
    }
    channel.open = true;
    if (channel.form == ReportForm::kCsv) {
        // Goes to put directly, because send drops everything on a CSV channel. If this write
        // fails, the opening still succeeds and the closing tells of it.
        put(channel, kUtf8ByteOrderMark);
    }
    return {};
}

bool writes_csv(const ReportChannel& channel) { return channel.form == ReportForm::kCsv; }

// The row goes out as given, with no line end added and no column counted.
void write_csv_row(ReportChannel& channel, std::string_view row) {
    if (channel.open && writes_csv(channel)) {
        put(channel, row);
    }
}

bool sends_printer_codes(const ReportChannel& channel) { return channel.kind != DeviceKind::kScreen; }

std::string safe_report_text(std::string_view text) {
    std::string out;
    append_safe_report_text(out, text);
    return out;
}

void append_safe_report_text(std::string& out, std::string_view text) {
    constexpr char kStandIn = '?';
    constexpr unsigned char kDelete = 127;
    // Only the part appended here is changed; what out held before stays as it was.
    const std::size_t at = out.size();
    out += text;
    // Through a plain pointer and without branches, so that the loop can go
    // a vector at a time.
    char* const end = out.data() + out.size();
    // One byte replaces one byte, so the length holds and columns still line up: "A", 7, 0, "B"
    // becomes "A? B". Bytes from 128 up pass unchanged.
    for (char* p = out.data() + at; p != end; ++p) {
        const auto u = static_cast<unsigned char>(*p);
        const char stand_in = u == 0 ? ' ' : kStandIn;
        *p = u < ' ' || u == kDelete ? stand_in : *p;
    }
}

void write_text(ReportChannel& channel, std::string_view text) { send(channel, text); }

void end_line(ReportChannel& channel) { send(channel, "\r\n"); }

void write_line(ReportChannel& channel, std::string_view text) {
    send(channel, text);
    end_line(channel);
}

void move_to_column(ReportChannel& channel, int n) {
    assert(n >= 1);
    // column counts characters already written, so the next one lands at column + 1. With 5
    // written, n = 6 needs neither a line end nor blanks; n = 4 ends the line and then writes 3
    // blanks.
    if (channel.column + 1 > n) {
        end_line(channel);
    }
    write_blanks(channel, n - 1 - channel.column);
}

// Sends the blanks in pieces no longer than kBlanks, so no string is built. A count of 0 or less
// writes nothing.
void write_blanks(ReportChannel& channel, int n) {
    constexpr std::string_view kBlanks = "                                                                ";
    for (auto left = static_cast<std::size_t>(n > 0 ? n : 0); left > 0;) {
        const std::size_t piece = std::min(left, kBlanks.size());
        send(channel, kBlanks.substr(0, piece));
        left -= piece;
    }
}

void send_code(ReportChannel& channel, std::string_view field) {
    if (sends_printer_codes(channel)) {
        // A field that trims to nothing is dropped by send.
        send(channel, base::trim_field(field), Counted::kNo);
    }
}

void form_feed(ReportChannel& channel) {
    if (sends_printer_codes(channel)) {
        // The length is given because kFormFeed is a single character with no terminator. Its code
        // is below 32, so the column stays where it was.
        send(channel, std::string_view(&kFormFeed, 1));
    }
}

// Must run before anything is added to the line: it takes over the channel's column, from which
// the later moves are reckoned.
void start_line(ReportLine& line, const ReportChannel& channel) {
    line.text.clear();
    line.start_column = channel.column;
    line.from = 0;
}

// Starting at column 5, "abc" gives 5 + 3 = 8. After end_line the text is 5 bytes long, from is 5
// and start_column 0, so the column is 0 again.
int column_of(const ReportLine& line) {
    return line.start_column + static_cast<int>(line.text.size() - line.from);
}

void write_text(ReportLine& line, std::string_view text) { line.text += text; }

void end_line(ReportLine& line) {
    line.text += "\r\n";
    line.start_column = 0;
    // Set after the CR LF is appended, so that those two bytes do not count as columns.
    line.from = line.text.size();
}

void write_blanks(ReportLine& line, int n) { line.text.append(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

void move_to_column(ReportLine& line, int n) {
    assert(n >= 1);
    if (column_of(line) + 1 > n) {
        end_line(line);
    }
    write_blanks(line, n - 1 - column_of(line));
}

// Sets the channel's column instead of adding to it. This holds only if nothing else moved the
// channel since start_line, and if the line is started anew before it is used again.
void send_line(ReportChannel& channel, const ReportLine& line) {
    if (!channel.open || line.text.empty() || channel.form == ReportForm::kCsv) {
        return;
    }
    // Printable text and line ends only: the line knows where it ends.
    channel.column = column_of(line);
    put(channel, line.text);
}

void write_over_on_screen(ReportChannel& channel, int row, int column, std::string_view text, int attribute) {
    if (channel.open && channel.kind == DeviceKind::kScreen) {
        channel.screen.write_at(row, column, text, attribute);
    }
}

bool writes_pdf(const ReportChannel& channel) { return channel.form == ReportForm::kPdf; }

void send_pdf_mark(ReportChannel& channel, std::string_view mark) {
    if (writes_pdf(channel)) {
        // The mark travels in the same byte stream as the text, which keeps its place among the
        // lines.
        send(channel, pdf_mark_bytes(mark), Counted::kNo);
    }
}

void set_colour(ReportChannel& channel, int attribute) { channel.attribute = attribute; }

void clear_screen(ReportChannel& channel, int attribute) {
    channel.attribute = attribute;
    if (channel.open && channel.kind == DeviceKind::kScreen) {
        channel.screen.clear(attribute);
        // Clearing puts the cursor at the top left, so a column left from an unfinished line must
        // not carry over.
        channel.column = 0;
    }
}

// Leaves emphasis, or the heading colour, switched on; the caller ends it after the heading's
// text.
void start_page_heading(ReportChannel& channel, const PrinterDefinition& printer, const FontDefinition& font,
                        int heading_attribute) {
    if (sends_printer_codes(channel)) {
        send_code(channel, printer.init_codes);
        send_code(channel, font.select_codes);
        send_code(channel, printer.emphasis_on);
    } else {
        clear_screen(channel, heading_attribute);
    }
}

// The flag stays set once Esc was seen, whatever later calls read. It only records the wish: the
// report has to test it and stop.
bool poll_cancel(ReportChannel& channel) {
    if (channel.screen.esc_pressed && channel.screen.esc_pressed()) {
        channel.cancelled = true;
    }
    return channel.cancelled;
}

void end_page(ReportChannel& channel) {
    if (sends_printer_codes(channel)) {
        form_feed(channel);
    } else if (channel.open && !channel.screen.continue_or_cancel()) {
        channel.cancelled = true;
    }
}

std::string end_line_text(const ReportChannel& channel, bool padded) {
    if (channel.cancelled) {
        return std::string(kReportCancelled);
    }
    std::string text(kEndOfReport);
    if (padded) {
        // The cancel text has 22 characters and the end text 19, so padding adds 3 blanks and
        // either one fills the same width.
        text.resize(kReportCancelled.size(), ' ');
    }
    return text;
}

void write_end_line(ReportChannel& channel, const PrinterDefinition& printer, int heading_attribute,
                    bool padded, EndLineCodes codes) {
    const std::string text = end_line_text(channel, padded);
    // A disk file under kPrinterOnly falls to the plain branch, where the colour is set for the
    // screen alone.
    if (channel.kind == DeviceKind::kPrinter ||
        (channel.kind == DeviceKind::kDiskFile && codes == EndLineCodes::kPrinterAndFile)) {
        send_code(channel, printer.emphasis_on);
        write_text(channel, text);
        send_code(channel, printer.emphasis_off);
        end_line(channel);
    } else {
        if (channel.kind == DeviceKind::kScreen) {
            set_colour(channel, heading_attribute);
        }
        write_line(channel, text);
    }
    if (channel.kind == DeviceKind::kPrinter) {
        form_feed(channel);
    }
}

ChannelResult close_report_channel(ReportChannel& channel) {
    if (!channel.open) {
        return open_failed(channel.failure.empty() ? "The report channel was not open." : channel.failure);
    }
    // Cleared first, so that text sent later is dropped and a second closing reports an error
    // instead of finishing the job twice. finish_pdf still works, since it writes through put_pdf,
    // which does not test the flag.
    channel.open = false;
    if (writes_pdf(channel)) {
        finish_pdf(channel);
    } else if (channel.kind != DeviceKind::kScreen) {
        if (channel.failure.empty()) {
            if (os::PrintResult r = os::finish_print_job(channel.output); !r.ok) {
                fail(channel, std::move(r.message));
            }
        } else {
            // The report is incomplete: dropping the job cancels it.
            channel.output = os::PrintJob{};
        }
    }
    if (!channel.failure.empty()) {
        return open_failed(channel.failure);
    }
    return {};
}

}  // namespace reporting
