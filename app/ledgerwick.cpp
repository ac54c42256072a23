// Ledgerwick: the job and bid keeper of a building contractor.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "jobs/disk_job_files.h"
#include "maint/exit_screen.h"
#include "maint/maint_commands.h"
#include "maint/rebuild_screen.h"
#include "maint/restore_set.h"
#include "os/file_services.h"
#include "prefs/preferences_commands.h"
#include "reports/report_commands.h"
#include "shell/command_line.h"
#include "shell/dispatch.h"
#include "shell/job_files_steps.h"
#include "shell/main_loop.h"
#include "shell/startup_steps.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/terminal/terminal_backend.h"

int main(int argc, char** argv) {
    // Adopts the locale of the environment for the whole process, so it comes before any other
    // code that could depend on the locale.
    std::setlocale(LC_ALL, "");
    os::ignore_file_size_signal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Any answer other than kRun ends the program here, before the terminal session opens, so the
    // text goes out as plain lines on the ordinary streams.
    if (const shell::CommandLineAnswer answer = shell::read_command_line(args);
        answer.action != shell::CommandLineAction::kRun) {
        std::fputs(answer.text.c_str(),
                   answer.action == shell::CommandLineAction::kUsageError ? stderr : stdout);
        return answer.exit_status;
    }
    platform::set_command_line(args);
    // Held in main's own scope, so the session lasts until run_program has returned.
    platform::terminal::Session session;
    if (!session.ok) {
        std::fprintf(stderr, "ledgerwick: %s\n", session.error.c_str());
        return 1;
    }
    // The whole set is assigned first and three of its steps replaced afterwards; the other way
    // round, this assignment would overwrite them.
    shell::data_steps() = shell::job_data_steps();
    shell::data_steps().show_exit_screen = maint::show_exit_screen;
    shell::data_steps().rebuild_job_files = maint::rebuild_on_screen;
    shell::data_steps().finish_cut_off_restore = maint::finish_cut_off_restores;
    // The job commands start the table and the loops append, giving the order jobs, reports,
    // preferences, maintenance.
    shell::command_table() = jobs::menu_commands();
    for (const shell::Command& c : reports::report_menu_commands()) shell::command_table().push_back(c);
    for (const shell::Command& c : prefs::menu_commands()) shell::command_table().push_back(c);
    for (const shell::Command& c : maint::menu_commands()) shell::command_table().push_back(c);
    return shell::run_program();
}
