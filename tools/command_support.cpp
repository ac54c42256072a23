/*
 * Turns a command line into checked settings, opens the job book and carries a report to where it
 * was asked for. Bad input is thrown as Refused, while failures in opening the book or finishing
 * the output come back as text or an exit code. take_flag has to remove the lone flags before
 * options_of reads the rest as name and value pairs. output_of makes from those pairs an Output
 * whose device the report is written to, and finish_output then copies or renames the result into
 * place. OpenFiles and Output clean up in their destructors, so an early return or a throw leaves
 * no temporary file behind.
 */
#include "tools/command_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include "base/calendar.h"
#include "base/status.h"
#include "data/job_files.h"
#include "data/pg_store.h"
#include "data/printer_file.h"
#include "data/rebuild.h"
#include "data/settings.h"
#include "data/unflushed_marker.h"
#include "keyfile/file_manager.h"
#include "os/access_checks.h"
#include "os/file_services.h"
#include "os/name_match.h"
#include "tools/quoted_text.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// The whole text must be one number that fits an int: empty text, a blank, a leading plus,
// trailing characters or overflow all give nullopt. A minus sign is taken, so callers check the
// range themselves.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

constexpr int kReadOnlyLocked = 16;  // read only, deny all

// The names of the data directory's own files, in any case: the job and
// history files, the configuration and every other *.KTB (all of them go
// into a back-up), the settings and printer definitions it is read with,
// the rebuild's and the close-out's copies, the mark of unflushed changes and
// the journal.
bool data_dir_file_name(std::string_view name) {
    // Only the last dot counts, so "a.KTB.txt" does not match here, while a KTB file the program
    // has never heard of does.
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && os::same_name(name.substr(dot), ".KTB")) return true;
    for (const std::string_view own :
         {data::kSettingsFileName, data::kPrinterFileName, std::string_view(data::kCloseoutBackupName),
          std::string_view(data::kRebuildBackupName), std::string_view(data::kRecoveryBackupName),
          std::string_view(data::kUnflushedMarkName), std::string_view(data::kJournalName)}) {
        if (os::same_name(name, own)) return true;
    }
    return false;
}

// Whether two stats are of the same file.
bool same_file(const struct stat& a, const struct stat& b) {
    // An inode number is unique only within its device, so both have to match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// Tests by name first, which also catches a file that does not exist yet, then by identity, which
// catches a link elsewhere that ends at one of the directory's files. A data directory that cannot
// be resolved gives false.
bool is_data_dir_file(const std::filesystem::path& file, const std::string& data_dir) {
    std::error_code ec;
    const fs::path own_dir = fs::canonical(data_dir, ec);
    if (ec) return false;
    const fs::path dir = fs::canonical(file.parent_path(), ec);
    if (!ec && dir == own_dir && data_dir_file_name(file.filename().string())) return true;
    // Through a link, or another name of the same file.
    struct stat target {};
    // stat follows links, so this is the file that writing would reach. A target that does not
    // exist cannot be another name for an existing file.
    if (stat(file.c_str(), &target) != 0) return false;
    for (fs::directory_iterator it(own_dir, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat own {};
        if (data_dir_file_name(it->path().filename().string()) && stat(it->path().c_str(), &own) == 0 &&
            same_file(own, target)) {
            return true;
        }
    }
    return false;
}

namespace {

// The file --out names, checked: see Output. Throws Refused.
fs::path output_file(const std::string& name, const std::string& data_dir) {
    if (name.empty()) {
        throw Refused{"--out needs a file name (or - for standard output)"};
    }
    std::error_code ec;
    // A relative name is taken against the current directory at the time of the call, so it
    // matters whether enter_data_dir has already run. A name ending in a slash has no file name
    // part and is refused.
    const fs::path file = fs::absolute(name, ec);
    if (ec || !file.has_filename()) {
        throw Refused{"--out " + name + " is not a file name"};
    }
    struct stat target {};
    const bool exists = stat(file.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        throw Refused{"--out " + name + " is a directory"};
    }
    if (exists && !S_ISREG(target.st_mode)) {
        throw Refused{"--out " + name + " is a device or other special file, not a file (--port prints)"};
    }
    // The directory must exist already, as canonical fails otherwise; it is not created here.
    const fs::path dir = fs::canonical(file.parent_path(), ec);
    if (ec) {
        throw Refused{"--out " + name + ": its directory " + file.parent_path().string() +
                      " cannot be used: " + ec.message()};
    }
    if (is_data_dir_file(dir / file.filename(), data_dir)) {
        throw Refused{"--out " + name + " is one of the data directory's own files"};
    }
    // Only the directory is resolved; the last part stays as the user gave it. The temporary file
    // is later made in this same directory.
    return dir / file.filename();
}

}  // namespace

bool take_flag(std::vector<std::string>& args, const std::string& flag) {
    const auto found = std::find(args.begin(), args.end(), flag);
    if (found == args.end()) {
        return false;
    }
    // One occurrence is erased before the second search, so anything still found is a repeat. When
    // that throws, args has already lost the first one.
    args.erase(found);
    if (std::find(args.begin(), args.end(), flag) != args.end()) {
        throw Refused{flag + " is given twice"};
    }
    return true;
}

// Reads args from index `from` in steps of two: {"--out", "a.txt"} becomes one entry. The word
// after a name is taken as its value whatever it looks like, so "--out --port" gives --out the
// value "--port".
std::map<std::string, std::string> options_of(const std::vector<std::string>& args, std::size_t from,
                                              const std::vector<std::string>& allowed) {
    std::map<std::string, std::string> options;
    for (std::size_t i = from; i < args.size(); i += 2) {
        if (std::find(allowed.begin(), allowed.end(), args[i]) == allowed.end()) {
            throw Refused{args[i] + " is not an option of this command"};
        }
        if (i + 1 >= args.size()) {
            throw Refused{args[i] + " needs a value"};
        }
        // emplace leaves an existing entry alone and returns false in second, which is how a
        // repeated option shows.
        if (!options.emplace(args[i], args[i + 1]).second) {
            throw Refused{args[i] + " is given twice"};
        }
    }
    if (options.count("--out") > 0 && options.count("--port") > 0) {
        throw Refused{"--out and --port cannot both be given"};
    }
    return options;
}

std::vector<int> parts_of(const std::string& text, std::size_t count, const std::string& what) {
    std::vector<int> parts;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the end of the text closes the final
    // part just as a slash does. "3/15/1994" gives 3, 15 and 1994; "3//1994" and an empty text
    // each have an empty part, which number() refuses.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/') {
            const std::optional<int> n = number(std::string_view(text).substr(start, i - start));
            if (!n) {
                throw Refused{what + " " + text + " is not a number in the form asked"};
            }
            parts.push_back(*n);
            start = i + 1;
        }
    }
    if (parts.size() != count) {
        throw Refused{what + " " + text + " is not in the form asked"};
    }
    return parts;
}

Date date_of(const std::string& text, const std::string& what) {
    // The order is month, day, year. parts_of guarantees three elements, so the indexing below is
    // in range.
    const std::vector<int> p = parts_of(text, 3, what);
    if (!base::is_valid_date(p[0], p[1], p[2])) {
        throw Refused{what + " " + text + " is not a date the program takes"};
    }
    return {.month = p[0], .day = p[1], .year = p[2]};
}

void enter_data_dir(const std::string& dir, bool create) {
    if (dir.empty()) {
        throw Refused{"the directory name is empty"};
    }
    std::error_code ec;
    if (create) {
        fs::create_directories(dir, ec);
    }
    // This resets ec, so a directory that could not be created is reported through the failure to
    // enter it. The change holds for the whole process, and the job files are opened by bare name,
    // so it must come before any of them is used.
    fs::current_path(dir, ec);
    if (ec) {
        throw Refused{dir + ": " + ec.message()};
    }
}

// Gives the first reason the files cannot be used, or an empty string when none is found. A
// rebuild needs more than a read does, namely write access to the directory and the files, but it
// tolerates missing files other than the job lines.
std::string job_files_problem(FileUse use) {
    if (use == FileUse::kRebuild) {
        if (const std::string denial = os::write_denial(os::check_write(".")); !denial.empty()) {
            return "the directory cannot be written: " + denial;
        }
    }
    // Indexes without their data file: the job lines are lost, not new.
    if (const std::vector<std::string> present = data::files_beside_lost_jobs(); !present.empty()) {
        // Comes before the loop, which would otherwise only report the data file as missing and
        // not that its companions are still there.
        return data::lost_jobs_text(present);
    }
    for (const data::FileSpec& f : data::kJobFileSpecs) {
        std::string host;
        if (!os::file_exists(f.name) || os::resolve_path(f.name, host) != base::Status::kOk) {
            // The rebuild makes the indexes and the history again.
            if (use == FileUse::kRead || f.number == &data::JobFileNumbers::jobs) {
                return std::string(f.name) + " is missing";
            }
            continue;
        }
        if (const std::string error = os::read_error(host); !error.empty()) {
            return std::string(f.name) + " cannot be read: " + error;
        }
        if (use == FileUse::kRebuild) {
            if (const std::string denial = os::write_denial(os::check_write(host)); !denial.empty()) {
                return std::string(f.name) + " cannot be written: " + denial;
            }
        }
        int fd = -1;
        std::uint64_t size = 0;
        // Read permission was tested above, so a denial here is put down to another holder's lock.
        // Other failures are passed over, and the caller has its own text for them.
        const base::Status rc = os::open_file(f.name, kReadOnlyLocked, fd, size);
        if (rc == base::Status::kOk) {
            // Opened only to see whether another program holds it.
            base::ignore_status(os::close_file(fd));
        } else if (rc == base::Status::kAccessDenied) {
            return std::string(f.name) + " is in use by another program (Ledgerwick may be running on it)";
        }
    }
    return "";
}

OpenFiles::OpenFiles(const std::string& database) {
    // The settings read for the run may put the job book on a server.
    const data::Settings& settings = data::settings();
    // A database named by the caller wins; the configured one is used only when none was given and
    // the store is PostgreSQL.
    const std::string& uri =
        database.empty() && settings.store == data::StoreKind::kPostgresql ? settings.database : database;
    if (settings.store == data::StoreKind::kPostgresql && uri.empty()) {
        problem = "store = postgresql needs a database = line in ledgerwick.ini";
        return;
    }
    if (!uri.empty()) {
        const data::PgOpenResult opened = data::open_pg_store(uri);
        ok = opened.ok;
        problem = opened.message;
        // Set even when the open failed, so the destructor takes the database path and leaves the
        // index manager alone, which was not started in this case.
        on_database = true;
        return;
    }
    if (const base::Status rc = keyfile::start_index_manager(3, 2); rc != base::Status::kOk) {
        problem = "the index manager could not be started (error " + base::to_string(rc) + ")";
        return;
    }
    const data::OpenResult r = data::open_job_files({.create_missing = false, .read_only = true});
    ok = r.status == base::Status::kOk;
    if (!ok) {
        // Looks for the cause only after the open has failed, since it can name a missing,
        // unreadable or locked file. If it finds nothing, the text for the open's own status is
        // used.
        problem = job_files_problem(FileUse::kRead);
        if (problem.empty()) problem = data::open_failure_text(r);
    }
}

OpenFiles::~OpenFiles() {
    if (on_database) {
        data::close_pg_store();
        return;
    }
    // The job files are closed before the index manager they were opened under is ended.
    if (ok) {
        base::ignore_status(data::close_job_files());
    }
    base::ignore_status(keyfile::end_index_manager());
}

Output::Output(Output&& other) noexcept
    : device(std::move(other.device)),
      to_stdout(other.to_stdout),
      stdout_dir(std::move(other.stdout_dir)),
      file(std::move(other.file)),
      temp(std::move(other.temp)) {
    // A moved-from path has no guaranteed value. Without these two lines the old object's
    // destructor could delete the files the new one now owns.
    other.stdout_dir.clear();
    other.temp.clear();
}

Output::~Output() {
    // The error code overloads keep a failed removal from throwing out of the destructor.
    std::error_code ec;
    // Only what the run wrote.
    if (!stdout_dir.empty()) fs::remove_all(stdout_dir, ec);
    if (!temp.empty()) fs::remove(temp, ec);
}

Output output_of(const std::map<std::string, std::string>& options, const std::string& data_dir) {
    Output output;
    const auto out = options.find("--out");
    // Standard output is meant when neither option is given or when --out is "-". With --port
    // handled first below, a false value here means that `out` points at a real entry.
    output.to_stdout = options.count("--port") == 0 && (out == options.end() || out->second == "-");
    const auto port = options.find("--port");
    if (port != options.end()) {
        if (port->second != "LPT1" && port->second != "LPT2" && port->second != "LPT3") {
            throw Refused{"--port " + port->second + " is not LPT1, LPT2 or LPT3"};
        }
        output.device = port->second + ":";
        return output;
    }
    if (!output.to_stdout) {
        output.file = output_file(out->second, data_dir);
        // Made beside the target so that the final rename stays within one file system. For
        // report.txt the name starts with ".report.txt.lwtool-", and mkstemp replaces the X's in
        // the string itself.
        std::string temp =
            (output.file.parent_path() / ("." + output.file.filename().string() + ".lwtool-XXXXXX")).string();
        const int fd = mkstemp(temp.data());
        if (fd < 0) {
            throw Refused{"--out " + out->second +
                          ": no file can be made in its directory: " + std::strerror(errno)};
        }
        // As an ordinary new file would be, not mkstemp's owner-only mode.
        const mode_t mask = umask(0);
        umask(mask);
        static_cast<void>(fchmod(fd, 0666 & ~mask));
        // Only the name is kept; the report opens the file again through output.device.
        close(fd);
        output.temp = temp;
        output.device = "C:" + temp;
        return output;
    }
    // A directory of its own, so no other user's file or link can stand in
    // for the one the channel writes.
    std::string dir = (fs::temp_directory_path() / "lwtool-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        throw Refused{"no temporary directory for standard output: " + std::string(std::strerror(errno))};
    }
    output.stdout_dir = dir;
    output.device = "C:" + (output.stdout_dir / "output").string();
    return output;
}

int finish_output(Output& output, const reporting::ReportOutcome& outcome, std::ostream& out,
                  std::ostream& err) {
    if (!outcome.ok) {
        // Told by the name asked for, not the temporary one it was written under.
        std::string message = outcome.message;
        if (const std::string temp = output.temp.string(); !temp.empty()) {
            const std::string file = output.file.string();
            // The search goes on after the inserted name, so replaced text is not scanned again.
            for (std::size_t at = message.find(temp); at != std::string::npos;
                 at = message.find(temp, at + file.size())) {
                message.replace(at, temp.size(), file);
            }
            message += " Nothing was written to " + file + ".";
        }
        // On this path temp stays set, so the Output destructor removes the partial file and the
        // target is not touched.
        complain(err, message);
        return 1;
    }
    if (output.to_stdout) {
        std::ifstream in(output.stdout_dir / "output", std::ios::binary);
        out << in.rdbuf();
    }
    if (!output.temp.empty()) {
        // On the disk before it takes the name, so a stop leaves the old
        // file or the whole new one.
        const std::string temp = "C:" + output.temp.string();
        const std::string file = "C:" + output.file.string();
        int fd = -1;
        std::uint64_t size = 0;
        // rc carries the first failure through the steps below, each of which runs only if those
        // before it succeeded.
        base::Status rc = os::open_file(temp, 0, fd, size);
        if (rc == base::Status::kOk) {
            rc = os::commit(fd);
            // Only read: the commit above is what counts.
            base::ignore_status(os::close_file(fd));
        }
        if (rc == base::Status::kOk) rc = os::replace_file(temp, file);
        // The rename is an entry in the directory, so the directory has to be flushed too before
        // the new name is sure to survive a stop.
        if (rc == base::Status::kOk) rc = os::commit_directory_of(file);
        if (rc != base::Status::kOk) {
            complain(err, output.file.string() + " could not be written (error " + base::to_string(rc) +
                              "); an existing one is as it was");
            return 1;
        }
        // The temporary name no longer exists after the rename, so the destructor is left nothing
        // to remove.
        output.temp.clear();
    }
    return 0;
}

void complain(std::ostream& err, std::string_view message) {
    // Messages can carry file names and option text as the user typed them, so they pass through
    // terminal_text before reaching the terminal.
    err << "lwtool: " << terminal_text(message) << "\n";
}

}  // namespace tools
