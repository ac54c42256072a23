// Reports / Work On-hand/Completed: the report type and, for completed
// jobs, the fiscal year; printed on the configured printer with the
// 210-column font, or laid on landscape pages in a PDF file.
#include <optional>
#include <string>

#include "data/config.h"
#include "reporting/work_report.h"
#include "reports/output_device_menu.h"
#include "reports/report_commands.h"
#include "reports/report_run.h"
#include "reports/work_questions.h"
#include "shell/program_state.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/message_box.h"

namespace reports {

namespace {

constexpr int kReportColumns = 210;

// A number as the number-to-text conversion writes it: a blank before a
// positive one.
std::string number_text(int n) { return (n >= 0 ? " " : "") + std::to_string(n); }

// The pitch must not be zero, as it is a divisor here; run_work_report returns before this call
// when it is. A pitch of 15 gives 210 / 15 = 14 and the words "14-inch". The blank that
// number_text puts before the number also separates it from the word in front.
void show_paper_note(int pitch) {
    static_cast<void>(widgets::show_message({.row = 14,
                                             .column = 20,
                                             .width = 40,
                                             .kind = widgets::MessageKind::kMessage,
                                             .mouse = platform::mouse_present},
                                            "This report is |210-columns| wide.~You have selected a|" +
                                                number_text(pitch) + "cpi| font, so you will need|" +
                                                number_text(kReportColumns / pitch) + "-inch| wide paper."));
}

}  // namespace

void run_work_report() {
    const data::WideReportFont wide(shell::program_dir);
    const int pitch = reporting::wide_report_pitch();
    if (pitch == 0) {
        data::program_config.wide_font.record = 0;
        return;
    }
    show_paper_note(pitch);
    const std::optional<reporting::WorkReportOptions> options =
        ask_work_options(reporting::work_report_title);
    if (!options) {
        return;
    }
    platform::restore_screen(shell::saved_screen);
    const std::string title = reporting::work_report_title(options->type);
    const OutputChoice choice = choose_output_device({.report_name = title, .screen_and_disk_file = false});
    if (choice.device_name.empty()) {
        return;
    }
    static_cast<void>(write_report(
        choice.device_name, title,
        [&](const reporting::ReportSetting& setting) {
            return reporting::write_work_report(setting, *options);
        },
        choice.form));
}

}  // namespace reports
