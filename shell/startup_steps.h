#pragma once
// The start-up, status and exit steps that belong to the data layers: the
// configuration record, the index file manager and the job and history files.
// The main program calls each in its place in the order; the module that
// provides a step sets it here. A step that is not set has nothing to do.
#include "data/rebuild.h"

namespace shell {

struct DataSteps {
    void (*load_settings)() = nullptr;  // start-up: ledgerwick.ini, bad lines shown
    // start-up: false when the data directory cannot be written (the user
    // has been told), which ends the program before anything is written.
    bool (*check_data_directory)() = nullptr;
    // start-up, before anything is read: a restore the last run left cut
    // off finished or undone (maint/); false when it could be neither (the
    // user has been told), which ends the program.
    bool (*finish_cut_off_restore)() = nullptr;
    void (*load_configuration)() = nullptr;   // start-up: Config.KTB and printer definitions
    void (*start_index_manager)() = nullptr;  // start-up: start_index_manager(3, 2)
    // start-up: the six files, rebuilding if needed; false when they cannot
    // be opened (the user has been told), which ends the program.
    bool (*open_job_files)() = nullptr;
    // start-up, within open_job_files: the rebuild with its screen (maint/),
    // on the closed files; true when they may then be opened.
    bool (*rebuild_job_files)(data::RebuildMode mode) = nullptr;
    void (*count_records)() = nullptr;       // status line: record_counts from data_info / index_info
    void (*close_job_files)() = nullptr;     // exit
    void (*end_index_manager)() = nullptr;   // exit: end_index_manager
    void (*show_exit_screen)() = nullptr;    // exit
    void (*save_configuration)() = nullptr;  // exit, and Preferences accepted with F1
};

DataSteps& data_steps();
void reset_data_steps();

// Runs a step when it is set; a step that can fail counts as done when unset.
void run_step(void (*step)());
bool run_step(bool (*step)());

}  // namespace shell
