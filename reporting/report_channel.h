#pragma once
// The report channel: the one sequential output every report writes its
// lines to, opened on a device name (data/printer_ports.h) and created or
// truncated. Text is CP437 bytes, lines end with CR LF, and no line is ever
// wrapped or cut. A printer or a disk file gets the control strings of the
// active definitions, so a disk file holds the bytes a printer would get;
// "SCRN:" shows the lines on the text screen through the procedures the
// reports' layer gives (this module draws nothing), in the colour last set.
//
// The first failure (a file that cannot be made, a queue that refuses the
// report, a write that fails) is kept: later output is dropped and the
// closing reports it, so no report that failed is taken as printed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/printer_definitions.h"
#include "data/printer_ports.h"
#include "os/printer_port.h"
#include "reporting/report_pdf.h"

namespace reporting {

inline constexpr std::string_view kEndOfReport = "** End of Report **";
inline constexpr std::string_view kReportCancelled = "** Report Cancelled **";
inline constexpr char kFormFeed = '\f';

// What the channel needs of the screen and the keyboard. The reports' layer
// fills it in; tests record through it.
struct ReportScreen {
    // Writes bytes at the cursor in an attribute, as a teletype would:
    // CR, LF and backspace move the cursor, the bottom line scrolls.
    std::function<void(std::string_view bytes, int attribute)> write;
    // Writes text at (row, column) in an attribute, the cursor left where it
    // is (FASTPRINT).
    std::function<void(int row, int column, std::string_view text, int attribute)> write_at;
    // Clears the screen in an attribute, the cursor at the top left.
    std::function<void(int attribute)> clear;
    // The page pause (CONTCAN): true to go on, false when the user cancels.
    std::function<bool()> continue_or_cancel;
    // Takes one waiting key, if any, without waiting: true when it is Esc.
    std::function<bool()> esc_pressed;
};

// The width of the lines a report writes. A report wider than 80 columns is
// printed with the wide font slot's (condensed) font, and a text queue turns
// the page on its side when its pitch needs more than 8 inches for them.
inline constexpr int kNarrowColumns = 80;
inline constexpr int kWorkReportColumns = 210;

// What the channel carries: the report's lines, or only its figures as
// comma-separated rows for a spreadsheet (data/csv.h): then text, line ends,
// control strings and form feeds are dropped and only write_csv_row writes,
// after the byte order mark that opens the file. The PDF form (a disk file
// only) is the printed form's bytes laid on pages (reporting/report_pdf.h) as
// the report runs; the closing writes the PDF out.
enum class ReportForm { kPrinted, kCsv, kPdf };

struct ChannelOptions {
    std::string title{};  // the report's name: the job's name in a print queue
    int columns = kNarrowColumns;
    ReportForm form = ReportForm::kPrinted;
    ReportScreen screen{};
};

struct ReportChannel {
    std::string device_name{};
    data::DeviceKind kind = data::DeviceKind::kDiskFile;
    // Characters of code 32 and above since the last carriage return; on a
    // printer port a backspace takes one off.
    int column = 0;
    int attribute = 0x07;  // the colour last set, for the screen
    ReportForm form = ReportForm::kPrinted;
    bool cancelled = false;
    bool open = false;
    std::string failure{};  // the first thing that went wrong, for the user
    os::PrintJob output;    // printer or disk file
    ReportScreen screen;
    // The PDF form: the file asked for, the pages' layout, and the PDF
    // being written, made on the first bytes (so that the report may set the
    // layout after the opening).
    std::string pdf_file{};
    ReportPdfLayout pdf{};
    std::unique_ptr<ReportPdf> pdf_pages{};
};

struct [[nodiscard]] ChannelResult {
    bool ok = true;
    std::string message{};  // for the user when !ok
};

// What a text/plain print queue is told of the report's layout: the
// effective pitch of the font in use (the wide slot's for a wide report),
// the configured lines per page, and landscape for a report wider than 80
// columns whose lines need more than 8 inches at that pitch.
os::TextLayout text_layout(const data::FontDefinition& font, int chosen_size, int lines_per_page,
                           int columns);

// The PDF form's layout (reporting/report_pdf.h) of a report of `columns`: the
// pitch, lines per page and side text_layout gives, the paper of the
// settings, the active printer's and font's control strings.
ReportPdfLayout report_pdf_layout(std::string_view title, int columns);

// Opens the channel (create or truncate): "SCRN:" on options.screen,
// "LPTn:" on the port's destination in the settings, anything else as a
// DOS file name. On failure the channel stays closed. The CSV form is for a
// disk file only.
ChannelResult open_report_channel(std::string_view device_name, const ChannelOptions& options,
                                  ReportChannel& channel);

// The printer codes flag: control strings are sent (printer and disk file).
bool sends_printer_codes(const ReportChannel& channel);

// The channel carries the CSV form.
bool writes_csv(const ReportChannel& channel);
// One comma-separated row (data/csv.h csv_line); on a CSV channel only.
void write_csv_row(ReportChannel& channel, std::string_view row);

// A text read from a file (a job's number, description or status, the
// owner's name) as a report shows it: each byte its CP437 character, but a
// control byte (below 32, or 127), which a printer, the teletype or a
// terminal showing the report file would take as a command, becomes "?", and
// character 0, whose glyph is a blank, a blank. Only the definitions' control
// strings (send_code) reach the device as commands.
std::string safe_report_text(std::string_view text);
// The same appended to out, without a string of its own.
void append_safe_report_text(std::string& out, std::string_view text);

// Writes text without a line end.
void write_text(ReportChannel& channel, std::string_view text);
// CR LF.
void end_line(ReportChannel& channel);
void write_line(ReportChannel& channel, std::string_view text);
// Moves to column n (from 1): blanks up to it, or when the line is already
// past it, a line end and n - 1 blanks.
void move_to_column(ReportChannel& channel, int n);
// n blanks, wherever the line is.
void write_blanks(ReportChannel& channel, int n);
// A control-string field, trimmed; on a printer or disk file only. It puts
// nothing on the paper, so it does not move the column on.
void send_code(ReportChannel& channel, std::string_view field);
// A form feed without a line end; on a printer or disk file only.
void form_feed(ReportChannel& channel);
// The channel carries the PDF form.
bool writes_pdf(const ReportChannel& channel);
// A mark for the PDF's drawing on the line being written (ReportPdfLayout's
// draw_mark); on a PDF channel only. It puts no character on the line.
void send_pdf_mark(ReportChannel& channel, std::string_view mark);

// One or more lines gathered before they go to the channel in one piece;
// the moves count the columns as the channel does, from where it stood at
// start_line. Only printable text goes in (the safe texts, the masks).
struct ReportLine {
    std::string text{};
    int start_column = 0;  // the column at text[from]
    std::size_t from = 0;  // just past the last line end in text
};
void start_line(ReportLine& line, const ReportChannel& channel);
int column_of(const ReportLine& line);
void write_text(ReportLine& line, std::string_view text);
void end_line(ReportLine& line);
void write_blanks(ReportLine& line, int n);
void move_to_column(ReportLine& line, int n);
// Sends what was gathered.
void send_line(ReportChannel& channel, const ReportLine& line);

// On the screen only: text written over again at (row, column) in an
// attribute; the cursor and the column stay where they are.
void write_over_on_screen(ReportChannel& channel, int row, int column, std::string_view text, int attribute);

// The colour the screen text is written in from now on.
void set_colour(ReportChannel& channel, int attribute);
// On the screen: the colour set and the screen cleared in it.
void clear_screen(ReportChannel& channel, int attribute);

// The start of every page heading: on a printer or disk file InitCodes,
// SelectCodes and EmphasisOn; on the screen the heading colour set and the
// screen cleared.
void start_page_heading(ReportChannel& channel, const data::PrinterDefinition& printer,
                        const data::FontDefinition& font, int heading_attribute);

// Reads the keyboard without waiting before an item of the body: an Esc
// sets the cancel flag, any other key is dropped. Returns the flag.
bool poll_cancel(ReportChannel& channel);

// The end of a page: the pause on the screen (Esc there cancels), a form
// feed on a printer or disk file.
void end_page(ReportChannel& channel);

// The end line's text: kReportCancelled when cancelled, else kEndOfReport
// padded with blanks to the length of the cancel text when asked.
std::string end_line_text(const ReportChannel& channel, bool padded);

// Which channels get the end line between EmphasisOn and EmphasisOff; the
// others get it plain.
enum class EndLineCodes { kPrinterAndFile, kPrinterOnly };

// Writes the end line: between EmphasisOn and EmphasisOff on a printer (and
// on a disk file unless kPrinterOnly), in the heading colour on the screen;
// then, on a printer, the form feed that ejects the paper.
void write_end_line(ReportChannel& channel, const data::PrinterDefinition& printer, int heading_attribute,
                    bool padded = false, EndLineCodes codes = EndLineCodes::kPrinterAndFile);

// Closes the channel: the report is printed (or written) only when this
// says so.
ChannelResult close_report_channel(ReportChannel& channel);

}  // namespace reporting
