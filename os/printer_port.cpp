/*
 * Checks whether a printer destination can take a report, and carries one report at a time to a
 * CUPS queue, a device or a file. Callers open a job, write bytes to it any number of times and
 * finish it. All state between those calls lives in the PrintJob: a queue job holds a CupsJob, a
 * device or file job holds a descriptor, and both gather bytes in the same buffer. Failures come
 * back as sentences for the user, and a job that is dropped or fails midway cleans up after
 * itself.
 */
#include "os/printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"
#include "os/cups_library.h"

namespace os {

// The server's side of a queue job. A nonzero id means the queue has created the job but not yet
// accepted the whole report, and that alone decides whether the deleter cancels it. The queue name
// is a copy, so it outlives the caller's destination.
struct CupsJob {
    const CupsLibrary* cups = nullptr;
    http_t* http = nullptr;
    std::string queue;
    int id = 0;
};

// Cancelling goes over libcups' default connection, not job->http, so it still works after the
// job's own connection is closed. Both tests are needed because a job can fail before it has a
// connection or an id.
void CupsJobEnd::operator()(CupsJob* job) const {
    if (job->http != nullptr) {
        job->cups->http_close(job->http);
    }
    if (job->id != 0) {
        // The report never reached its end: the queue drops what it has.
        job->cups->cancel_job(CUPS_HTTP_DEFAULT, job->queue.c_str(), job->id, 0);
    }
    delete job;
}

// Taking fd by exchange leaves -1 behind, so the destructor of the moved-from job does not close
// the descriptor that now belongs here.
PrintJob::PrintJob(PrintJob&& other) noexcept
    : kind(other.kind),
      where(std::move(other.where)),
      text(other.text),
      fd(std::exchange(other.fd, -1)),
      cups(std::move(other.cups)),
      pending(std::move(other.pending)) {}

// The job held before is ended first: its descriptor is closed here, and assigning cups runs
// CupsJobEnd on the old one. Assigning an empty PrintJob is therefore how the functions below drop
// a job.
PrintJob& PrintJob::operator=(PrintJob&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) {
            ::close(fd);
        }
        kind = other.kind;
        where = std::move(other.where);
        text = other.text;
        fd = std::exchange(other.fd, -1);
        cups = std::move(other.cups);
        pending = std::move(other.pending);
    }
    return *this;
}

PrintJob::~PrintJob() {
    if (fd >= 0) {
        ::close(fd);
    }
}

namespace {

// The page lengths (points) of the shorter of A4 and US Letter: upright
// Letter is 792 high, A4 on its side 595.
constexpr int kUprightLength = 792;
constexpr int kSidewaysLength = 595;
constexpr int kTopMargin = 36;
// The top margin plus at least as much at the bottom: 36 + 36 points.
constexpr int kLeastMargins = 72;
constexpr int kPointsPerInch = 72;
constexpr int kUsualLinesPerInch = 6;

std::string errno_text(int err) { return std::strerror(err); }

PrintResult failed(std::string message) { return PrintResult{.ok = false, .message = std::move(message)}; }

std::string queue_where(const std::string& queue) { return "the CUPS queue \"" + queue + "\""; }

// libcups keeps the server it found first; looking it up again lets a
// CUPS_SERVER set since then count.
void use_current_server(const CupsLibrary& cups) { cups.set_server(nullptr); }

PortStatus queue_status(const std::string& queue) {
    std::string error;
    const CupsLibrary* cups = cups_library(error);
    if (cups == nullptr) {
        return {false, error};
    }
    use_current_server(*cups);
    cups_dest_t* dest = cups->get_named_dest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (dest == nullptr) {
        return {false, queue_where(queue) + " is not known to the print server " + cups->server() + " (" +
                           cups->last_error_string() + ")"};
    }
    const char* state = cups->get_option("printer-state", dest->num_options, dest->options);
    const char* accepting = cups->get_option("printer-is-accepting-jobs", dest->num_options, dest->options);
    PortStatus out{true, ""};
    // A queue that does not report its state counts as stopped, and one that does not say whether
    // it accepts jobs counts as refusing them.
    if (state == nullptr || std::atoi(state) == IPP_PSTATE_STOPPED) {
        out = {false, queue_where(queue) + " is stopped"};
    } else if (accepting == nullptr || std::strcmp(accepting, "true") != 0) {
        out = {false, queue_where(queue) + " is not accepting jobs"};
    }
    // state and accepting point into dest, so it is freed only after both have been looked at.
    cups->free_dests(1, dest);
    return out;
}

// AT_EACCESS asks for the effective user, whose rights a later open is judged by; plain access()
// would ask for the real one.
bool writable(const std::string& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

PortStatus device_status(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {false, "the device " + path + " is missing (" + errno_text(errno) + ")"};
    }
    // A directory can pass the write test, so it is ruled out by type. The device is not opened
    // here, so opening the job can still fail.
    if (S_ISDIR(st.st_mode) || !writable(path)) {
        return {false, "the device " + path + " may not be written"};
    }
    return {true, ""};
}

PortStatus file_status(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || !writable(path)) {
            return {false, "the file " + path + " may not be written"};
        }
        return {true, ""};
    }
    // The slash is kept, so that for "/report.txt" the directory tested is "/" and not an empty
    // string.
    const std::string dir = path.substr(0, path.find_last_of('/') + 1);
    if (dir.empty() || !writable(dir)) {
        return {false, "the directory " + (dir.empty() ? std::string(".") : dir) + " of " + path +
                           " may not be written, or is missing"};
    }
    return {true, ""};
}

// write may take only part of the bytes: if 4096 of 65536 go, the loop carries on with the
// remaining 61440. An interrupted call is repeated with nothing removed.
PrintResult write_all(int fd, std::string_view bytes, const std::string& where) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failed("The report could not be written to " + where + ": " + errno_text(errno) + ".");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Expects job.where and job.text to be set already. job.cups is filled only once the document has
// started, so a failure on the way leaves it null and the local owner cleans up.
PrintResult open_queue_job(const PrinterDestination& destination, const PrintJobOptions& options,
                           PrintJob& job) {
    std::string error;
    const CupsLibrary* library = cups_library(error);
    if (library == nullptr) {
        return failed("The report cannot go to " + job.where + ": " + error + ".");
    }
    const CupsLibrary& c = *library;
    use_current_server(c);
    auto cups =
        std::unique_ptr<CupsJob, CupsJobEnd>(new CupsJob{.cups = library, .queue = destination.target});
    cups->http =
        c.http_connect(c.server(), c.ipp_port(), nullptr, AF_UNSPEC, c.encryption(), 1, 30000, nullptr);
    if (cups->http == nullptr) {
        return failed("The print server " + std::string(c.server()) + " cannot be reached, so " + job.where +
                      " did not get the report.");
    }
    cups_option_t* cups_options = nullptr;
    int count = 0;
    if (job.text) {
        for (const auto& [name, value] : text_job_options(options.layout)) {
            count = c.add_option(name.c_str(), value.c_str(), count, &cups_options);
        }
    }
    const int id = c.create_job(cups->http, cups->queue.c_str(), options.title.c_str(), count, cups_options);
    // Freed before id is tested, so the options are released whether or not the job was created.
    c.free_options(count, cups_options);
    if (id == 0) {
        return failed("The report was refused by " + job.where + ": " + c.last_error_string());
    }
    // Stored before the document is started, so that a refusal there cancels the job just created.
    // The error text is put together before the local owner is destroyed, hence before the cancel
    // request can replace it.
    cups->id = id;
    const char* format = job.text ? CUPS_FORMAT_TEXT : CUPS_FORMAT_RAW;
    if (c.start_document(cups->http, cups->queue.c_str(), id, options.title.c_str(), format, 1) !=
        HTTP_STATUS_CONTINUE) {
        return failed("The report was refused by " + job.where + ": " + c.last_error_string());
    }
    job.cups = std::move(cups);
    return {};
}

// Sends the gathered bytes, a text job's turned into UTF-8 first; the
// buffer keeps its room for the next piece.
PrintResult send_pending(PrintJob& job) {
    if (job.pending.empty()) {
        return {};
    }
    PrintResult result;
    if (job.cups != nullptr) {
        // CP437 has one byte per character, so a piece may end anywhere without splitting one.
        const std::string utf8 = job.text ? text_job_bytes(job.pending) : std::string();
        const std::string_view out = job.text ? std::string_view(utf8) : std::string_view(job.pending);
        const CupsLibrary& c = *job.cups->cups;
        if (c.write_request_data(job.cups->http, out.data(), out.size()) != HTTP_STATUS_CONTINUE) {
            result = failed("The report could not be sent to " + job.where + ": " + c.last_error_string());
        }
    } else {
        result = write_all(job.fd, job.pending, job.where);
    }
    // Cleared after a failure too: those bytes are not tried again, and only this call reports
    // their loss.
    job.pending.clear();
    return result;
}

}  // namespace

PortStatus printer_status(const PrinterDestination& destination) {
    switch (destination.kind) {
        case PrinterKind::kNone:
            return {false, "no printer is set up for this port"};
        case PrinterKind::kQueue:
            return queue_status(destination.target);
        case PrinterKind::kDevice:
            return device_status(destination.target);
        case PrinterKind::kFile:
            return file_status(destination.target);
    }
    return {false, "no printer is set up for this port"};
}

std::vector<std::pair<std::string, std::string>> text_job_options(const TextLayout& layout) {
    std::vector<std::pair<std::string, std::string>> out;
    if (layout.characters_per_inch > 0) {
        out.emplace_back("cpi", std::to_string(layout.characters_per_inch));
    }
    if (layout.lines_per_page > 0) {
        const int length = layout.landscape ? kSidewaysLength : kUprightLength;
        // Worked through for 66 upright lines: usable is 720, and (4752 + 719) / 720 gives 7 lines
        // per inch. The lines then take 679 points, rounded up, so page-bottom is 792 - 36 - 679 =
        // 77. On its side usable is 523, which gives 10 lines per inch, 476 points and a
        // page-bottom of 83.
        const int usable = length - kLeastMargins;
        const int lines = layout.lines_per_page;
        // The fewest whole lines per inch (6 at least) that fit the lines.
        int lpi = (lines * kPointsPerInch + usable - 1) / usable;
        // Short pages keep the usual spacing and get a larger bottom margin: 40 upright lines
        // would need only 4 lines per inch, but get 6 and a page-bottom of 276.
        if (lpi < kUsualLinesPerInch) {
            lpi = kUsualLinesPerInch;
        }
        // The text area is the lines' height and less than a point more, so
        // the filter makes pages of exactly that many lines.
        const int bottom = length - kTopMargin - (lines * kPointsPerInch + lpi - 1) / lpi;
        out.emplace_back("lpi", std::to_string(lpi));
        out.emplace_back("page-top", std::to_string(kTopMargin));
        out.emplace_back("page-bottom", std::to_string(bottom));
    }
    if (layout.landscape) {
        out.emplace_back("orientation-requested", "4");
    }
    return out;
}

std::string text_job_bytes(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (const char c : cp437) {
        // char may be signed, in which case bytes from 0x80 up would be negative and pass as ASCII
        // without the cast.
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            out += base::to_utf8(std::string_view(&c, 1));
        }
    }
    return out;
}

PrintResult open_print_job(const PrinterDestination& destination, const PrintJobOptions& options,
                           PrintJob& job) {
    // Ends whatever job the caller still had in it, cancelling or closing it, before the new one
    // starts.
    job = PrintJob{};
    job.kind = destination.kind;
    switch (destination.kind) {
        case PrinterKind::kNone:
            return failed("No printer is set up for this port.");
        case PrinterKind::kQueue:
            job.where = queue_where(destination.target);
            job.text = destination.format == QueueFormat::kText;
            return open_queue_job(destination, options, job);
        case PrinterKind::kDevice:
            job.where = "the device " + destination.target;
            // O_NOCTTY keeps a terminal device from becoming the program's controlling terminal.
            job.fd = ::open(destination.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            break;
        case PrinterKind::kFile:
            job.where = "the file " + destination.target;
            job.fd =
                ::open(destination.target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
            break;
    }
    if (job.fd < 0) {
        return failed("The report cannot go to " + job.where + ": it cannot be opened (" + errno_text(errno) +
                      ").");
    }
    return {};
}

PrintResult write_print_job(PrintJob& job, std::string_view bytes) {
    if (job.cups == nullptr && job.fd < 0) {
        return failed("The report could not be written: no printer job is open.");
    }
    job.pending.append(bytes);
    // The whole buffer goes at once, not cut to the piece size: 65000 bytes held plus 1000 new
    // ones are sent as 66000.
    if (job.pending.size() < kPrintJobPiece) {
        return {};
    }
    return send_pending(job);
}

PrintResult finish_print_job(PrintJob& job) {
    PrintResult result = send_pending(job);
    if (!result.ok) {
        job = PrintJob{};  // cancelled (CUPS) or closed: the report is incomplete
        return result;
    }
    if (job.cups != nullptr) {
        const CupsLibrary& c = *job.cups->cups;
        const ipp_status_t status = c.finish_document(job.cups->http, job.cups->queue.c_str());
        // The IPP success codes run from 0 up to this one; anything higher is a refusal. The id
        // then stays set, so the reset at the end cancels the job.
        if (status > IPP_STATUS_OK_CONFLICTING) {
            result = failed("The report was refused by " + job.where + ": " + c.last_error_string());
        } else {
            job.cups->id = 0;  // accepted: the queue keeps it
        }
    } else if (job.fd >= 0) {
        // fd is set to -1 before the result is known, so the reset below cannot close the same
        // number twice. The result matters because a write error may only show up at close.
        if (::close(std::exchange(job.fd, -1)) != 0) {
            result =
                failed("The report could not be written to " + job.where + ": " + errno_text(errno) + ".");
        }
    }
    job = PrintJob{};
    return result;
}

}  // namespace os
