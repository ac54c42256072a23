// lwtool: the companion tool for Ledgerwick data directories.
//   lwtool check DIR         verify every file of a data directory
//   lwtool rebuild DIR       pack Jobs.KTB and make the indexes and history again
//   lwtool dump FILE         print a readable dump of one file
//   lwtool sample DIR N      fill a data directory with N job lines
//   lwtool report ...        write a report as the Reports menu writes it
//   lwtool export ...        the job lines or the bid history as CSV
//   lwtool import ...        job lines from a CSV file
//   lwtool --help, --version
#include <unistd.h>

#include <charconv>
#include <ctime>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.h"
#include "keyfile/data_format.h"
#include "os/file_services.h"
#include "os/program_path.h"
#include "tools/check.h"
#include "tools/command_support.h"
#include "tools/dump.h"
#include "tools/export_command.h"
#include "tools/import_command.h"
#include "tools/migrate.h"
#include "tools/quoted_text.h"
#include "tools/rebuild.h"
#include "tools/report_command.h"
#include "tools/sample.h"

namespace {

// Shared by usage(), which sends it to standard error, and help(), which puts it on standard
// output ahead of the longer explanation.
constexpr const char* kUsage =
    "usage: lwtool check DIR\n"
    "       lwtool check --database URI\n"
    "       lwtool rebuild DIR\n"
    "       lwtool rebuild --database URI\n"
    "       lwtool dump FILE\n"
    "       lwtool sample DIR N [SEED]\n"
    "       lwtool report daily DIR [--from MM/YYYY] [--to MM/YYYY] [OUTPUT]\n"
    "       lwtool report status DIR --statuses LETTERS [--fiscal-year YYYY] [OUTPUT]\n"
    "       lwtool report bidsheet DIR [--fiscal-year YYYY] [OUTPUT]\n"
    "       lwtool report work DIR --type on-hand|completed|combined [--fiscal-year YYYY] [OUTPUT]\n"
    "       lwtool report wip DIR --type on-hand|completed|combined [--fiscal-year YYYY]\n"
    "                         [--as-of MM/DD/YYYY] [OUTPUT]\n"
    "       lwtool report chart DIR [--fiscal-year YYYY] [--out FILE | --pdf FILE]\n"
    "       lwtool export jobs|history DIR [--out FILE]\n"
    "       lwtool migrate DIR --to URI | --from URI DIR\n"
    "       lwtool import jobs DIR FILE.csv [--check] [--skip-bad]\n"
    "       lwtool --help | --version\n";

// The answer to a command line that main cannot match. Status 2 keeps a bad call apart from status
// 1, a command that ran and failed.
int usage() {
    std::cerr << kUsage;
    return 2;
}

// Help that was asked for is a success: it goes to standard output, where it can be piped, and the
// status is 0.
int help() {
    std::cout << kUsage
              << "\n"
                 "Works on a Ledgerwick data directory while Ledgerwick is not running on it.\n"
                 "\n"
                 "  check DIR           verify every job and history file of DIR (--database URI:\n"
                 "                      the job book of a PostgreSQL database)\n"
                 "  rebuild DIR         pack Jobs.KTB and make the indexes and the history again;\n"
                 "                      after a run that did not end cleanly, recover every line\n"
                 "                      (--database URI: the history made again from the lines there)\n"
                 "  dump FILE           print a readable dump of one file\n"
                 "  sample DIR N [SEED] add N job lines (SEED 1 by default) to DIR, made if missing\n"
                 "  report ...          write a report of DIR as the Reports menu writes it: OUTPUT is\n"
                 "                      --out FILE (- for standard output, the default: the bytes of a\n"
                 "                      disk file; for work, what the printer receives) or --port LPTn\n"
                 "                      (printed as the menu prints); --date MM/DD/YYYY is the date the\n"
                 "                      run takes as today; LETTERS from L, P, N, Y, C. Answers not\n"
                 "                      given are the ones the dialogs propose. Exit status 1 for a note\n"
                 "                      (no history) or a report that could not be written. --csv\n"
                 "                      writes the report's figures as CSV rows instead (not to a port);\n"
                 "                      wip is the WIP schedule, --as-of the date it stands at;\n"
                 "                      --pdf FILE writes the report's pages as a PDF file instead;\n"
                 "                      chart is the Bid History: its figures' table, or with --pdf\n"
                 "                      the charts by count and by amount with the table\n"
                 "  export jobs DIR     every job line of DIR with every field, as CSV\n"
                 "  export history DIR  every month of the bid history with its counts and totals, as CSV\n"
                 "  --database URI      (report, export) the job book on a PostgreSQL server (a libpq\n"
                 "                      connection string or URI) instead of DIR's job files\n"
                 "  migrate DIR --to URI\n"
                 "                      copy DIR's job book into an empty database, in one transaction\n"
                 "  migrate --from URI DIR\n"
                 "                      write a database's job book as the six job files of an empty DIR\n"
                 "  import jobs DIR FILE.csv\n"
                 "                      add the job lines of a CSV file (the export's form or a\n"
                 "                      spreadsheet's) to DIR, all or none; --skip-bad adds the rows\n"
                 "                      that pass, --check only judges them. Refused rows go to\n"
                 "                      standard error; exit status 0 all in, 1 some refused, 2 none\n"
                 "\n"
                 "Exit status: 0 on success, 1 when check finds problems or dump, rebuild and\n"
                 "sample fail, 2 for a bad argument or a directory or file that cannot be read.\n";
    return 0;
}

// Turns a refusal, thrown as tools::Refused, into a message on standard error and a false result,
// which the callers answer with status 2. Other exceptions pass through. With create set, as
// run_sample sets it, a missing directory is made.
bool enter_dir(const std::string& dir, bool create) {
    try {
        tools::enter_data_dir(dir, create);
        return true;
    } catch (const tools::Refused& r) {
        tools::complain(std::cerr, r.reason);
        return false;
    }
}

// Takes a whole number of 0 or more and nothing else: from_chars skips no blanks and accepts no
// plus sign, and the end test refuses "12x", where it stops after the 2. Empty text and numbers
// too large for 64 bits fail through ec. For "12x" or "-1" out has already been changed when false
// comes back, so callers must not use it then.
bool parse_number(std::string_view text, std::int64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out >= 0;
}

// What the check found, for a directory or "the database".
int report_check(const tools::CheckResult& checked, const std::string& dir) {
    // Findings and names pass through terminal_text before they are printed, since they can hold
    // text taken from the files or the command line.
    const std::vector<std::string>& findings = checked.problems;
    for (const std::string& f : findings) {
        std::cout << tools::terminal_text(f) << "\n";
    }
    // Notes are printed for the reader but leave the exit status alone: a check with notes and no
    // problems still ends with 0.
    for (const std::string& note : checked.notes) {
        std::cout << "note: " << tools::terminal_text(note) << "\n";
    }
    // Problems decide the status. With three findings for a directory "books", the last line reads
    // "3 problem(s) found in books" and the result is 1.
    if (!findings.empty()) {
        std::cout << findings.size() << " problem(s) found in " << tools::terminal_text(dir) << "\n";
        return 1;
    }
    std::cout << tools::terminal_text(dir) << ": all files consistent\n";
    return 0;
}

// check_data_dir takes no path: it works on the directory enter_dir has just entered, so the two
// calls must stay in this order. The name is passed on merely for the closing line.
int run_check(const std::string& dir) {
    if (!enter_dir(dir, false)) {
        return 2;
    }
    return report_check(tools::check_data_dir(), dir);
}

// As in run_check, the directory is entered first because rebuild_data_dir is not told which one
// to work on. Status 2 means it could not be entered, 1 that the rebuild itself failed.
int run_rebuild(const std::string& dir) {
    if (!enter_dir(dir, false)) {
        return 2;
    }
    // The second argument tells the rebuild whether standard output is a terminal or has been sent
    // to a file or pipe.
    const tools::RebuildReport r = tools::rebuild_data_dir(std::cout, isatty(STDOUT_FILENO) == 1);
    if (!r.ok) {
        // Cuts the newlines off the end of the text before it goes into the complaint: "bad\n" has
        // its last other character at 2, so 3 characters are kept. For empty text, or newlines
        // alone, find_last_not_of gives npos, and npos + 1 wraps to 0, which keeps nothing.
        tools::complain(std::cerr, dir + ": " + r.text.substr(0, r.text.find_last_not_of('\n') + 1));
        return 1;
    }
    // No newline is added here, so the report's text has to bring its own.
    std::cout << tools::terminal_text(dir) << ": " << r.text;
    return 0;
}

// The database form enters no directory; the connection text goes straight to rebuild_database,
// and a failure of any kind it reports gives status 1.
int run_rebuild_database(const std::string& database) {
    const tools::RebuildReport r = tools::rebuild_database(database);
    if (!r.ok) {
        tools::complain(std::cerr, r.text);
        return 1;
    }
    std::cout << r.text;
    return 0;
}

int run_dump(const std::string& file) {
    std::string error;
    // The dump goes to standard output while the reason for a failure is collected in error, so
    // the two never mix. The status is handed on unchanged as the exit status.
    const int status = tools::dump_file(file, std::cout, error);
    if (status != 0) tools::complain(std::cerr, error);
    return status;
}

// Both numbers are judged before enter_dir is called, so a mistyped N or SEED does not leave a new
// directory behind.
int run_sample(const std::string& dir, std::string_view count, std::string_view seed) {
    tools::SampleOptions options;
    std::int64_t s = 1;
    // An empty seed stands for one not given and leaves s at 1; main passes "" when the fourth
    // argument is absent. The count has no such default, so an empty N is refused.
    if (!parse_number(count, options.lines) || (!seed.empty() && !parse_number(seed, s))) {
        tools::complain(std::cerr, "N and SEED are whole numbers");
        return 2;
    }
    // An N equal to kMaxRecord passes, as does 0. The limit is checked here so that a number too
    // large for a job file is refused before writing begins.
    if (options.lines > std::int64_t{keyfile::kMaxRecord}) {
        tools::complain(std::cerr, "N is at most 16,777,215, the lines a job file holds");
        return 2;
    }
    // The cast cannot change the value, because parse_number has refused negative numbers.
    options.seed = static_cast<std::uint64_t>(s);
    // The six years end with this one.
    const std::time_t now = std::time(nullptr);
    // tm_year counts from 1900, so 2025 is held as 125. Local time is used, so the year turns at
    // the user's own midnight.
    std::tm local{};
    localtime_r(&now, &local);
    options.last_year = local.tm_year + 1900;
    // The one command here that may create its directory, hence true.
    if (!enter_dir(dir, true)) {
        return 2;
    }
    std::string error;
    // Status 1 from here on: the arguments were good and the directory was entered, but the
    // writing failed. Lines are reported as written after it has succeeded.
    if (!tools::write_sample(options, error)) {
        tools::complain(std::cerr, error);
        return 1;
    }
    std::cout << options.lines << " lines written to " << tools::terminal_text(dir) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    os::ignore_file_size_signal();
    // Leaves out the program's own name, so args[0] is the command word and the counts below
    // include that word.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The options that stand alone need an exact count: "--help check" matches nothing below
    // either and ends in usage().
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        return help();
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "lwtool (Ledgerwick) " << base::kVersion << "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == "check") {
        return run_check(args[1]);
    }
    // The database check shares report_check with the directory form, so both print and exit
    // alike; "the database" takes the place of the directory's name, which keeps the connection
    // text out of the output.
    if (args.size() == 3 && args[0] == "check" && args[1] == "--database") {
        return report_check(tools::check_database(args[2]), "the database");
    }
    if (args.size() == 2 && args[0] == "rebuild") {
        return run_rebuild(args[1]);
    }
    if (args.size() == 3 && args[0] == "rebuild" && args[1] == "--database") {
        return run_rebuild_database(args[2]);
    }
    if (args.size() == 2 && args[0] == "dump") {
        return run_dump(args[1]);
    }
    // Three arguments mean the word, DIR and N; a fourth is SEED. The missing one becomes "",
    // which run_sample reads as not given.
    if ((args.size() == 3 || args.size() == 4) && args[0] == "sample") {
        return run_sample(args[1], args[2], args.size() == 4 ? args[3] : "");
    }
    // From here to report, one word is enough to match: these commands get the remaining
    // arguments, possibly none, and judge the count themselves. The command word is dropped, so
    // their first argument is what follows it.
    if (args.size() >= 1 && args[0] == "export") {
        return tools::run_export_command(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                         std::cerr);
    }
    if (args.size() >= 1 && args[0] == "migrate") {
        return tools::run_migrate_command(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                          std::cerr);
    }
    if (args.size() >= 1 && args[0] == "import") {
        return tools::run_import_command(std::vector<std::string>(args.begin() + 1, args.end()), std::cout,
                                         std::cerr);
    }
    // Besides its arguments the report command receives the program's directory, written with a
    // "C:" drive in front.
    if (args.size() >= 1 && args[0] == "report") {
        // The companion files are found as the program finds them.
        return tools::run_report_command(std::vector<std::string>(args.begin() + 1, args.end()),
                                         "C:" + os::program_dir_host(), std::cout, std::cerr);
    }
    // Reached with no arguments, an unknown word, or a wrong count for the commands that are
    // matched by an exact one.
    return usage();
}
