#pragma once
// The printer ports LPT1 to LPT3 (their status is PTRSTATUS) over what Linux
// offers: each maps to a CUPS queue, a device file (/dev/usb/lp0) or a file.
// A queue gets each report as one job through libcups, raw so that its bytes
// arrive unchanged, or as text/plain for the queue's own text filter. The
// print server is the user's default one, or CUPS_SERVER, looked up afresh
// for every status and job. This is the only module that speaks to CUPS;
// libcups is loaded the first time it does (os/cups_library.h).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace os {

enum class PrinterKind {
    kNone,    // not mapped: never ready
    kQueue,   // a CUPS queue
    kDevice,  // a device file such as /dev/usb/lp0
    kFile,    // an ordinary file, created or truncated for each report
};

// How a queue is sent a report.
enum class QueueFormat {
    kRaw,   // the bytes as they are, control strings and all
    kText,  // text/plain in UTF-8, with the pitch and page length as options
};

struct PrinterDestination {
    PrinterKind kind = PrinterKind::kQueue;
    std::string target{};  // queue name or host path
    QueueFormat format = QueueFormat::kRaw;

    bool operator==(const PrinterDestination&) const = default;
};

struct PortStatus {
    bool ready = false;
    std::string reason{};  // why not, for the user; "" when ready
};

// A queue is ready when the server knows it, it is not stopped and it
// accepts jobs; a device when it exists and may be written; a file when it
// may be written, or made in its directory.
PortStatus printer_status(const PrinterDestination& destination);

// What a text/plain job is told of the report's layout; raw jobs ignore it.
struct TextLayout {
    int characters_per_inch = 0;  // 0: the queue's own
    int lines_per_page = 0;       // 0: the queue's own
    bool landscape = false;
};

// The CUPS options of a text/plain job: "cpi", "lpi", "page-top" and
// "page-bottom" (points) so that a page holds exactly the lines per page on
// the shorter of A4 and US Letter, and "orientation-requested" 4 for
// landscape.
std::vector<std::pair<std::string, std::string>> text_job_options(const TextLayout& layout);

// CP437 report bytes as UTF-8 for a text/plain job; the control characters
// (line ends, form feeds) stay as they are.
std::string text_job_bytes(std::string_view cp437);

struct [[nodiscard]] PrintResult {
    bool ok = true;
    std::string message{};  // what went wrong, for the user; "" when ok
};

struct CupsJob;
struct CupsJobEnd {
    void operator()(CupsJob* job) const;
};

// One report on its way to a destination. A job dropped before it is
// finished is cancelled (CUPS) or closed (device, file).
//
// Report bytes are gathered and sent in pieces of kPrintJobPiece bytes (and
// the rest when the job is finished): a report is written piece by piece of
// a line, and one system call or request each would cost more than the
// report itself. A failure is told by the call whose bytes could not go.
inline constexpr std::size_t kPrintJobPiece = 64 * 1024;

struct PrintJob {
    PrinterKind kind = PrinterKind::kNone;
    std::string where{};  // the destination, as messages name it
    bool text = false;    // a text/plain queue job
    int fd = -1;
    std::unique_ptr<CupsJob, CupsJobEnd> cups;
    std::string pending{};  // bytes not yet sent

    PrintJob() = default;
    PrintJob(PrintJob&& other) noexcept;
    PrintJob& operator=(PrintJob&& other) noexcept;
    ~PrintJob();
};

struct PrintJobOptions {
    std::string title{};  // the job's name in the queue
    TextLayout layout{};  // text/plain queues only
};

// Starts a job: for a queue, creates it and starts its one document; for a
// device, opens it for writing; for a file, creates or truncates it.
PrintResult open_print_job(const PrinterDestination& destination, const PrintJobOptions& options,
                           PrintJob& job);
// Sends report bytes (CP437), gathered into pieces; a text job turns them
// into UTF-8.
PrintResult write_print_job(PrintJob& job, std::string_view bytes);
// Ends the job: the last bytes sent, the queue has accepted it (or said why
// not), the device or file is closed. The job is empty afterwards.
PrintResult finish_print_job(PrintJob& job);

}  // namespace os
