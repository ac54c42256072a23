/*
 * Copies a whole job book between the key files of a directory and a PostgreSQL database, by way
 * of a data::JobBook held in memory. Each direction reads its source to the end before it touches
 * the target, so a failed read leaves the target as it was. A copy that fails is reported with
 * complain and gives status 1, while a Refused thrown below the command is caught there and gives
 * 2.
 */
#include "tools/migrate.h"

#include <filesystem>
#include <ostream>

#include "data/job_book_files.h"
#include "keyfile/file_manager.h"
#include "tools/check.h"
#include "tools/command_support.h"
#include "tools/quoted_text.h"

namespace tools {

namespace {

using base::Status;
namespace fs = std::filesystem;

int to_database(const std::string& dir, const std::string& uri, std::ostream& out, std::ostream& err) {
    enter_data_dir(dir);
    const CheckResult checked = check_data_dir();
    if (!checked.problems.empty()) {
        complain(err, dir + ": the job files have problems (see lwtool check); nothing was copied: " +
                          checked.problems.front());
        return 1;
    }
    data::JobBook book;
    {
        // The scope ends files before the database is opened; book is declared outside it and
        // carries the data across.
        OpenFiles files;
        if (!files.ok) {
            complain(err, dir + ": the job files cannot be opened: " + files.problem);
            return 1;
        }
        if (const std::string why = data::read_job_files(book); !why.empty()) {
            complain(err, dir + ": " + why);
            return 1;
        }
    }
    const data::PgOpenResult opened = data::open_pg_store(uri);
    if (!opened.ok) {
        complain(err, opened.message);
        return 1;
    }
    const std::string why = data::load_pg_store(book);
    // Closed before why is looked at, so success and failure both leave the store closed. An empty
    // why means the load succeeded.
    data::close_pg_store();
    if (!why.empty()) {
        complain(err, "nothing was copied: " + why);
        return 1;
    }
    out << book.lines.size() << " lines and " << book.history.size() << " months of history copied from "
        << terminal_text(dir) << " to the database\n";
    return 0;
}

int from_database(const std::string& uri, const std::string& dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // A path that does not exist passes. is_empty gives false on an error, so a directory that
    // exists but cannot be listed is refused like a full one.
    if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
        throw Refused{dir + " is not empty: migrate writes the job files only into an empty directory"};
    }
    const data::PgOpenResult opened = data::open_pg_store(uri);
    if (!opened.ok) {
        complain(err, opened.message);
        return 1;
    }
    data::JobBook book;
    const std::string read = data::read_pg_store(book);
    data::close_pg_store();
    if (!read.empty()) {
        complain(err, "the database could not be read: " + read);
        return 1;
    }
    // Entered only now that the book is in memory, so an unreadable database changes nothing in
    // the directory.
    enter_data_dir(dir, true);
    if (const Status rc = keyfile::start_index_manager(3, 2); rc != Status::kOk) {
        complain(err, "the index manager could not be started (error " + base::to_string(rc) + ")");
        return 1;
    }
    const std::string why = data::write_job_files(book);
    // Ended before why is tested, so that a failed write does not leave the index manager running.
    base::ignore_status(keyfile::end_index_manager());
    if (!why.empty()) {
        complain(err, dir + ": " + why);
        return 1;
    }
    out << book.lines.size() << " lines and " << book.history.size() << " months of history written to "
        << terminal_text(dir) << "\n";
    return 0;
}

}  // namespace

int run_migrate_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.size() == 3 && args[1] == "--to") return to_database(args[0], args[2], out, err);
        if (args.size() == 3 && args[0] == "--from") return from_database(args[1], args[2], out, err);
        throw Refused{"migrate needs DIR --to URI, or --from URI DIR"};
    } catch (const Refused& r) {
        complain(err, r.reason);
        return 2;
    }
}

}  // namespace tools
