#pragma once
// What lwtool's report and export commands share: refused answers, the
// "--name value" options, the job files opened read-only for the run, and
// the output, a file or standard output.
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "reporting/report_frame.h"

namespace tools {

// An answer the command refuses: a usage error, exit status 2.
struct Refused {
    std::string reason;
};

// Takes a flag without a value out of the arguments; true when it was there.
bool take_flag(std::vector<std::string>& args, const std::string& flag);

// The options from args[from] on: each "--name value" once, only those
// allowed; "--out" and "--port" not both. Throws Refused.
std::map<std::string, std::string> options_of(const std::vector<std::string>& args, std::size_t from,
                                              const std::vector<std::string>& allowed);

// "MM/DD/YYYY", "MM/YYYY" or "YYYY": the `count` numbers between the
// slashes. Throws Refused naming `what`.
std::vector<int> parts_of(const std::string& text, std::size_t count, const std::string& what);

// "MM/DD/YYYY" as a date the program takes. Throws Refused naming `what`.
struct Date {
    int month = 0;
    int day = 0;
    int year = 0;
};
Date date_of(const std::string& text, const std::string& what);

// Makes the data directory named on the command line the current directory,
// making it first when asked. Throws Refused: an empty name, or why it
// cannot be entered.
void enter_data_dir(const std::string& dir, bool create = false);

// What a command does with the job files of the current directory.
enum class FileUse {
    kRead,     // reads them only: a directory the user may not write will do
    kRebuild,  // makes them again: the directory and the files must be written
};

// Why the job files cannot be used so, for the user, naming the file and a
// reason to act on: missing, in use by another program, not to be read, or
// (rebuilding) the directory or a file read-only or another user's; "" when
// nothing is in the way.
std::string job_files_problem(FileUse use);

// The six job files of the current directory opened read-only while it
// lives, the index manager started for them; or, given a database (a libpq
// connection string or URI, "--database") or with store = postgresql in
// the settings read, the job book there.
struct OpenFiles {
    bool ok = false;
    std::string problem{};  // why not, for the user; "" when ok
    explicit OpenFiles(const std::string& database = "");
    ~OpenFiles();
    bool on_database = false;
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;
};

// Whether the file at the host path is one of the data directory's own
// files: any *.KTB, the settings, PRINTER.DAT, the close-out's and the
// rebuild's copies, the mark of unflushed changes; by its name in any case
// or, when it is there, as the same file under another name or through a
// link. No output is written over one.
bool is_data_dir_file(const std::filesystem::path& file, const std::string& data_dir);

// Where the output goes: the file of "--out FILE", or standard output (the
// default, and "--out -") through a file the channel writes in a private
// temporary directory. A file is written under a temporary name beside it
// and takes its name only when the run went well, so a failed run leaves an
// existing file as it was. An empty name, a directory, a device or other
// special file, a directory that is missing, and any of the data
// directory's own files (in any case of the name, or through a link) are
// refused. Throws Refused.
struct Output {
    std::string device{};  // the DOS name the channel opens
    bool to_stdout = false;
    std::filesystem::path stdout_dir{};  // made for standard output only, removed with the object
    std::filesystem::path file{};        // --out FILE: the name the output takes at the end
    std::filesystem::path temp{};        // where it is written until then; removed with the object

    Output() = default;
    Output(Output&& other) noexcept;
    Output& operator=(Output&&) = delete;
    ~Output();
};
Output output_of(const std::map<std::string, std::string>& options, const std::string& data_dir);
// Copies what was written to standard output, or gives the file its name,
// when the run went well, and gives lwtool's exit status: 0, or 1 with the
// outcome's message on err.
int finish_output(Output& output, const reporting::ReportOutcome& outcome, std::ostream& out,
                  std::ostream& err);

// Writes "lwtool: " and the message on err, control characters shown as
// \xNN (terminal_text), so that no name or line from a file or the command
// line can drive the terminal.
void complain(std::ostream& err, std::string_view message);

}  // namespace tools
