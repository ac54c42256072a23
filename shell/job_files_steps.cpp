#include "shell/job_files_steps.h"
#include "shell/settings_switches.h"
#include "shell/startup_checks.h"
#include "shell/startup_notice.h"

#include <string>
#include <vector>

#include "base/cp437.h"
#include "data/config.h"
#include "data/job_files.h"
#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "os/emergency.h"
#include "os/host_paths.h"
#include "os/program_path.h"
#include "ui/platform/shared_state.h"

namespace shell {

namespace {

using base::operator""_cp;

void load_settings() {
    for (const std::string& problem : data::load_settings()) {
        show_startup_notice(std::string("ledgerwick.ini■"_cp) + problem);
    }
    apply_switches(data::settings());
}

bool check_data_directory() {
    const std::string problem = shell::data_dir_problem(os::current_host_dir());
    if (!problem.empty()) show_startup_notice(problem);
    return problem.empty();
}

void load_configuration() {
    // The program directory as a DOS path on drive C:, the host root: the
    // load runs before program_dir is worked out.
    for (const std::string& problem : data::load_config("C:" + os::program_dir_host())) {
        show_startup_notice(problem);
    }
}

void save_configuration() {
    if (const base::Status rc = data::save_config(); rc != base::Status::kOk) {
        show_startup_notice("Config.KTB could not be written (DOS error " + base::to_string(rc) +
                            "): the settings of this session are lost.");
    }
}

void start_index_manager() {
    if (const base::Status rc = keyfile::start_index_manager(3, 2); rc != base::Status::kOk) {
        show_startup_notice("The index manager could not be started (error " + base::to_string(rc) + ").");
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

bool open_files() {
    const data::OpenResult r = data::open_job_files();
    if (r.status != base::Status::kOk) {
        show_startup_notice(std::string("File error■"_cp) + data::open_failure_text(r) +
                            ". No record was changed. The program will now stop.");
        return false;
    }
    os::on_emergency_exit(close_in_emergency);
    if (const std::string message = created_files_message(r.created); !message.empty()) {
        show_startup_notice(message);
    }
    return true;
}

}  // namespace

std::string created_files_message(const std::vector<std::string>& created) {
    if (created.empty() || created.size() == data::kJobFileSpecs.size()) {
        return "";
    }
    std::string names;
    for (const std::string& n : created) {
        names += (names.empty() ? "" : ", ") + n;
    }
    return std::string("Files created■"_cp) +
           "These files were missing and have been created empty: " + names +
           ". Jobs.KTB keeps every job line it holds; lines whose keys were in the missing files are not "
           "listed until the indexes and the history are rebuilt.";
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
