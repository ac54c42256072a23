#include <filesystem>

#include "shell/startup_steps.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "ui/widgets/message_box.h"
#include "ui/platform/colour.h"
#include "os/file_services.h"
#include "os/program_path.h"
#include "ui/platform/mouse.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/video.h"

namespace core {

namespace {

void reset_mouse() {
    std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    platform::MOUSE(ax, bx, cx, dx, -1);
    platform::MousePresent = ax == -1 ? -1 : 0;
}

void show_startup_box() {
    int row = 6, col = 15, width = 50;
    std::int16_t mouse = platform::MousePresent;
    ui::INFORM(row, col, width, ui::kInformMessage, mouse, 0,
               "|Ledgerwick|  " + std::string(kVersion) + "~Job and bid records for the building trade");
}

void find_program_dir() {
    std::string path;
    std::int16_t length = 0;
    os::program_dos_path(path, length);
    path.resize(static_cast<std::size_t>(length));
    std::size_t cut = path.rfind('\\');
    ProgramDir = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool fkey_list_present() {
    std::string host;
    if (os::resolve_path(ProgramDir + "FKEY.LST", host) != base::Status::kOk) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(host, ec);
}

void report_missing_fkey_list() {
    int row = 12, col = 15, width = 50;
    std::int16_t mouse = platform::MousePresent;
    ui::INFORM(row, col, width, ui::kInformNote, mouse, 2,
               "FKEY.LST is not on the disk. Try re-installing from floppy disk.");
}

}  // namespace

int run_program() {
    reset_program_state();
    platform::locate(1, 1);
    reset_mouse();
    show_startup_box();

    MenuState s;
    platform::COLOURS(platform::ClrTab);
    run_step(data_steps().load_settings);
    run_step(data_steps().load_configuration);

    platform::NoSnow = 1;
    std::int16_t adapter = 0;
    platform::VIDEOTYPE(adapter);
    if (adapter == 2) platform::NoSnow = 0;

    find_program_dir();
    if (!fkey_list_present()) {
        report_missing_fkey_list();
        return 1;
    }

    run_step(data_steps().start_index_manager);
    if (!run_step(data_steps().open_job_files)) {
        run_step(data_steps().end_index_manager);
        return 1;
    }

    s.bar = menu_bar_line();
    read_menu_definitions(s.tables);
    s.selected_attr = static_cast<std::int16_t>(platform::CALCATTR(7, 0));
    s.disabled_attr = static_cast<std::int16_t>(platform::CALCATTR(8, 7));
    s.menu = 1;
    s.item = 1;

    main_loop(s);

    run_step(data_steps().close_job_files);
    run_step(data_steps().end_index_manager);
    run_step(data_steps().show_exit_screen);
    run_step(data_steps().save_configuration);
    return 0;
}

}  // namespace core
