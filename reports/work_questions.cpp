/*
 * Asks what a Work report should cover and returns the answers as one options value, or nothing
 * when the user backs out of a question. The type is asked first because both the title and the
 * need for a fiscal year depend on it.
 */
#include "reports/work_questions.h"

#include "data/config.h"
#include "reports/report_run.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/mouse_calls.h"
#include "ui/widgets/popup_menu.h"

namespace reports {

namespace {

std::optional<reporting::WorkReportType> ask_type() {
    const auto& clr = platform::colour_table;
    widgets::mouse_show(platform::mouse_present);
    const int chosen = widgets::show_popup_menu(
        {.title = "Report Type",
         .top = 5,
         .left = 25,
         .width = 27,
         .normal_attr = clr[1][5],
         .highlight_attr = clr[2][6],
         .title_attr = clr[1][4],
         .shadow = widgets::Shadow::kBelowRight,
         .mouse = platform::mouse_present},
        {"Work On-hand   (Y jobs)", "Work Completed (C jobs)", "Combined   (Y & C jobs)"});
    widgets::mouse_hide(platform::mouse_present);
    if (chosen == 0) {
        return std::nullopt;
    }
    // The number is cast unchecked, so the order of the three menu texts has to follow the values
    // of WorkReportType.
    return static_cast<reporting::WorkReportType>(chosen);
}

}  // namespace

std::optional<reporting::WorkReportOptions> ask_work_options(
    const std::function<std::string(reporting::WorkReportType)>& title) {
    const std::optional<reporting::WorkReportType> type = ask_type();
    if (!type) {
        return std::nullopt;
    }
    const auto& clr = platform::colour_table;
    write_at(4, 1, title(*type), highlight_colour());
    // The current fiscal year is preset, so a type that asks for no year still carries one.
    reporting::WorkReportOptions options{.type = *type, .fiscal_year = data::current_fiscal_year};
    if (reporting::asks_fiscal_year(*type)) {
        write_at(6, 1, "Include jobs completed during which fiscal year?  ", clr[0][6]);
        // The prompt is 50 characters long, two closing blanks included, and so ends in the column
        // given here; a longer text needs another column.
        const std::optional<int> year = ask_year(6, 50, data::current_fiscal_year);
        if (!year) {
            return std::nullopt;
        }
        options.fiscal_year = *year;
    }
    return options;
}

}  // namespace reports
