/*
 * Takes the program from its first screen to its exit status. The work on data goes through the
 * steps in data_steps(), run in a fixed order: settings, directory check, configuration, index
 * manager, job files. A step that refuses, or a problem with the key list, ends the run with 1;
 * otherwise the menu loop runs until the user exits, and the closing steps follow.
 */
#include <string>

#include "base/version.h"
#include "os/file_services.h"
#include "os/program_path.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/startup_checks.h"
#include "shell/startup_steps.h"
#include "ui/platform/colour.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/video.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/mouse_calls.h"

namespace shell {

namespace {

void show_startup_box() {
    widgets::show_message(
        {.row = 6,
         .column = 15,
         .width = 50,
         .kind = widgets::MessageKind::kMessage,
         .sound = widgets::Sound::kNone,
         .mouse = platform::mouse_present},
        "|Ledgerwick|  " + std::string(base::kVersion) + "~Job and bid records for the building trade");
}

void find_program_dir() {
    std::string path;
    std::int16_t length = 0;
    os::program_dos_path(path, length);
    path.resize(static_cast<std::size_t>(length));
    // The cut keeps the last backslash, so file names can be appended directly: C:\BOOK\PROG.EXE
    // gives C:\BOOK\. A path without a backslash gives an empty directory.
    std::size_t cut = path.rfind('\\');
    program_dir = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

int run_program() {
    reset_program_state();
    platform::locate(1, 1);
    // This comes before the settings are loaded, because they may set mouse_present to 0 and a
    // later reset would undo that.
    platform::mouse_present = widgets::mouse_reset();
    show_startup_box();

    MenuState s;
    platform::fill_colour_table(platform::colour_table);
    run_step(data_steps().load_settings);
    if (!run_step(data_steps().check_data_directory)) return 1;
    if (!run_step(data_steps().finish_cut_off_restore)) return 1;
    run_step(data_steps().load_configuration);

    platform::fast_screen_copies = platform::video_adapter() != platform::Adapter::kCga;

    // Has to run before the check below, which is given program_dir.
    find_program_dir();
    if (const std::string problem = shell::fkey_list_problem(program_dir, os::companion_dirs_searched());
        !problem.empty()) {
        widgets::show_note(problem);
        return 1;
    }

    run_step(data_steps().start_index_manager);
    if (!run_step(data_steps().open_job_files)) {
        // The index manager is already started here, unlike at the earlier returns, so it is ended
        // before leaving.
        run_step(data_steps().end_index_manager);
        return 1;
    }

    s.bar = menu_bar_line();
    read_menu_definitions(s.tables);
    s.selected_attr = platform::colour_attr(7, 0);
    s.disabled_attr = platform::colour_attr(8, 7);
    s.menu = 1;
    s.item = 1;

    main_loop(s);

    // The files are closed while the index manager still runs, the reverse of the order in which
    // they were started.
    run_step(data_steps().close_job_files);
    run_step(data_steps().end_index_manager);
    run_step(data_steps().show_exit_screen);
    // The early returns do not reach this step, so a failed start does not save the configuration
    // here.
    run_step(data_steps().save_configuration);
    return 0;
}

}  // namespace shell
