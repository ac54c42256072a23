// Reports / WIP Schedule: the Work report's questions and the date the
// figures stand at; on the screen, a printer, a PDF file or a disk file,
// which gets the CSV form when its name ends in ".csv".
#include <optional>
#include <string>

#include "base/cp437.h"
#include "data/config.h"
#include "data/csv.h"
#include "data/printer_ports.h"
#include "reporting/wip_schedule.h"
#include "reports/report_commands.h"
#include "reports/report_run.h"
#include "reports/work_questions.h"
#include "shell/program_state.h"

namespace reports {

using base::operator""_cp;

namespace {

constexpr int kAsOfRow = 8;

std::string heading(reporting::WorkReportType type) {
    return std::string(reporting::kWipScheduleTitle) + std::string(" ── "_cp) +
           reporting::work_report_title(type);
}

}  // namespace

void run_wip_schedule() {
    const std::optional<reporting::WorkReportOptions> work = ask_work_options(heading);
    if (!work) {
        return;
    }
    const std::string prompt = "As of which date?  ";
    write_at(kAsOfRow, 1, prompt, body_colour());
    const std::optional<reporting::ReportDate> as_of =
        ask_date(kAsOfRow, static_cast<int>(prompt.size()) + 1, report_today());
    if (!as_of) {
        return;
    }
    const reporting::WipScheduleOptions options{.work = *work, .as_of = *as_of};
    // The printed form's condensed font is the wide slot's.
    const data::WideReportFont wide(shell::program_dir);
    run_on_chosen_device(reporting::kWipScheduleTitle, ScreenWait::kEnterOrEsc,
                         [&](const reporting::ReportSetting& setting) {
                             reporting::ReportSetting chosen = setting;
                             if (chosen.form == reporting::ReportForm::kPrinted &&
                                 data::device_kind(chosen.device_name) == data::DeviceKind::kDiskFile &&
                                 data::is_csv_file_name(chosen.device_name)) {
                                 chosen.form = reporting::ReportForm::kCsv;
                             }
                             return reporting::write_wip_schedule(chosen, options);
                         });
}

}  // namespace reports
