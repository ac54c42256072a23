#include "shell/job_files_steps.h"
#include "shell/settings_switches.h"
#include "shell/startup_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "data/config.h"
#include "data/config_store.h"
#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "data/pg_store.h"
#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "os/emergency.h"
#include "os/host_paths.h"
#include "os/program_path.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/message_box.h"

namespace shell {

namespace {

using base::operator""_cp;

constexpr const char* kRecoveryMessage =
    "Ledgerwick did not close properly last time; the indexes are being rebuilt";

void load_settings() {
    const std::vector<std::string> problems = data::load_settings();
    if (!problems.empty()) {
        widgets::show_note(std::string("ledgerwick.ini■"_cp) + data::settings_problems_note(problems));
    }
    apply_switches(data::settings());
}

bool check_data_directory() {
    const std::string problem = shell::data_dir_problem(os::current_host_dir());
    if (!problem.empty()) widgets::show_note(problem);
    return problem.empty();
}

// The job book is on a database that is not open (yet, or any more): the
// configuration is the database's, read once it is open. Written whenever
// Preferences change it, it is not written again at the exit, when the
// session has left the database; what the load mends it mends again.
bool database_closed() {
    return data::settings().store == data::StoreKind::kPostgresql && &data::job_store() != &data::pg_store();
}

void load_configuration() {
    if (database_closed()) return;
    // The program directory as a DOS path on drive C:, the host root: the
    // load runs before program_dir is worked out.
    for (const std::string& problem : data::load_config("C:" + os::program_dir_host())) {
        widgets::show_note(problem);
    }
}

void save_configuration() {
    if (database_closed()) return;
    if (const base::Status rc = data::save_config(); rc != base::Status::kOk) {
        widgets::show_note(data::config_problem("could not be written", rc) +
                           ": the settings of this session are lost.");
    }
}

void start_index_manager() {
    if (const base::Status rc = keyfile::start_index_manager(3, 2); rc != base::Status::kOk) {
        widgets::show_note("The index manager could not be started (error " + base::to_string(rc) + ").");
    }
}

// The program ends after these whatever they give: nothing is reported.
void end_index_manager() { base::ignore_status(keyfile::end_index_manager()); }

void close_files() { base::ignore_status(data::close_job_files()); }

// On SIGINT, SIGTERM or SIGHUP the files are closed before the program ends.
void close_in_emergency() {
    base::ignore_status(data::close_job_files());
    base::ignore_status(keyfile::end_index_manager());
}

bool ask(const std::string& question) {
    return widgets::show_message({.row = 10,
                                  .column = 15,
                                  .width = 50,
                                  .kind = widgets::MessageKind::kYesNo,
                                  .sound = widgets::Sound::kTick,
                                  .mouse = platform::mouse_present},
                                 question);
}

bool rebuild(data::RebuildMode mode) {
    return data_steps().rebuild_job_files ? data_steps().rebuild_job_files(mode) : false;
}

// Before anything is opened: a run that stopped between its writes and
// their flush, or a header that does not fit its file, is mended by the
// rebuild (the recovery, which trusts no header) or the program stops. False
// when it stops (the user has been told).
bool recover_if_needed() {
    const data::DataDirState state = data::inspect_data_dir();
    const data::FileCondition* damaged = data::first_damaged(state);
    const bool unclean = data::ended_uncleanly(state);
    if (!unclean && !damaged) return true;
    if (state.jobs_unreadable) {
        const data::FileCondition* jobs = damaged;
        for (const data::FileCondition& c : state.files)
            if (c.name == "Jobs.KTB") jobs = &c;
        widgets::show_note(
            std::string("File error■"_cp) + (jobs ? data::damage_text(*jobs) : "Jobs.KTB is damaged") +
            ". The job lines cannot be read, so the indexes cannot be rebuilt from them. No record was "
            "changed. "
            "The program will now stop.");
        return false;
    }
    if (unclean) {
        widgets::show_note(std::string("Recovery■"_cp) + kRecoveryMessage);
    } else if (!ask(std::string("File error■"_cp) + data::damage_text(*damaged) +
                    ". The indexes and the history can be rebuilt from the job lines of Jobs.KTB, which "
                    "keeps them "
                    "all (" +
                    data::rebuild_backup_name() + " keeps the file as it is now). Rebuild them now?")) {
        widgets::show_note("No record was changed. The program will now stop.");
        return false;
    }
    return rebuild(data::RebuildMode::kRecover);
}

// A job index made empty: the indexes and the history are made again from
// the lines, and the files opened again into r. False when the rebuild
// left them unusable (its screen has told the user).
bool rebuild_created_indexes(data::OpenResult& r) {
    if (const base::Status closed = data::close_job_files(); closed != base::Status::kOk) {
        r = {.status = closed, .failed_file = "Jobs.KTB", .created = {}, .job_index_created = false};
        return true;
    }
    if (!rebuild(data::RebuildMode::kPack)) return false;
    r = data::open_job_files();
    return true;
}

// Tells why the six files cannot be opened; the program stops.
bool refuse_to_open(const data::OpenResult& r) {
    widgets::show_note(std::string("File error■"_cp) + data::open_failure_text(r) +
                       ". No record was changed. The program will now stop.");
    return false;
}

// The job book on a PostgreSQL server: connected, its tables made or
// brought up to date, the session's lock taken; else the reason, and the
// program stops.
bool open_database() {
    const std::string& database = data::settings().database;
    const data::PgOpenResult r =
        database.empty() ? data::PgOpenResult{.ok = false,
                                              .message = "store = postgresql needs a database = line in "
                                                         "ledgerwick.ini: the server's connection string or URI."}
                         : data::open_pg_store(database);
    if (!r.ok) {
        widgets::show_note(std::string("Database error■"_cp) + r.message + " The program will now stop.");
        return false;
    }
    os::on_emergency_exit(close_in_emergency);
    load_configuration();
    return true;
}

bool open_files() {
    if (data::settings().store == data::StoreKind::kPostgresql) return open_database();
    // A lost Jobs.KTB is told before a recovery could make an empty one.
    if (!data::files_beside_lost_jobs().empty())
        return refuse_to_open({.status = base::Status::kFileNotFound,
                               .failed_file = data::kJobFileSpecs[0].name,
                               .created = {},
                               .job_index_created = false});
    if (!recover_if_needed()) return false;
    data::OpenResult r = data::open_job_files();
    if (r.status == base::Status::kOk) {
        if (const std::string message = created_files_message(r.created); !message.empty())
            widgets::show_note(message);
        // A Jobs.KTB made just now holds nothing to rebuild from.
        const bool jobs_created =
            std::find(r.created.begin(), r.created.end(), "Jobs.KTB") != r.created.end();
        if (r.job_index_created && !jobs_created && !rebuild_created_indexes(r)) return false;
    }
    if (r.status != base::Status::kOk) return refuse_to_open(r);
    os::on_emergency_exit(close_in_emergency);
    return true;
}

}  // namespace

std::string created_files_message(const std::vector<std::string>& created) {
    if (created.empty() || created.size() == data::kJobFileSpecs.size()) {
        return "";
    }
    std::string names;
    bool job_index = false;
    for (const std::string& n : created) {
        names += (names.empty() ? "" : ", ") + n;
        job_index = job_index || n == "JobNdx.KTB" || n == "JobNos.KTB" || n == "JobDate.KTB";
    }
    return std::string("Files created■"_cp) +
           "These files were missing and have been created empty: " + names +
           (job_index
                ? ". Jobs.KTB keeps every job line it holds; the indexes and the history are rebuilt from "
                  "them now."
                : ". Jobs.KTB keeps every job line it holds; the history is empty until the indexes are "
                  "rebuilt (File / Rebuild indices).");
}

DataSteps job_data_steps() {
    DataSteps d;
    d.load_settings = load_settings;
    d.check_data_directory = check_data_directory;
    d.load_configuration = load_configuration;
    d.start_index_manager = start_index_manager;
    d.open_job_files = open_files;
    d.count_records = data::refresh_record_counts;
    d.close_job_files = close_files;
    d.end_index_manager = end_index_manager;
    d.save_configuration = save_configuration;
    return d;
}

}  // namespace shell
