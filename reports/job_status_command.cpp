// Reports / Job Status: the statuses tagged in a list and the fiscal year.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "data/config.h"
#include "reporting/job_status_report.h"
#include "reports/report_commands.h"
#include "reports/report_run.h"
#include "shell/program_state.h"
#include "ui/platform/screen.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/tagging_menu.h"

namespace reports {

using base::operator""_cp;

namespace {

// The tagging list's items, in reporting::kReportStatuses order.
std::vector<std::string> status_items() {
    // A status is known from here on by its position alone, so adding or moving an item means
    // changing the order of the statuses and the array size of 5 in step with it.
    return {std::string("L ─ Jobs logged but not yet bid"_cp), std::string("P ─ Pending jobs"_cp),
            std::string("N ─ Jobs not won (No)"_cp), std::string("Y ─ Jobs won (Yes) but not completed"_cp),
            std::string("C ─ Jobs won (Yes) and completed"_cp)};
}

// Gives one flag per status, in the order of the items, or nothing when the menu returns 0. The
// caller then ends the command, so that a report is not asked for with no status selected.
std::optional<std::array<bool, 5>> ask_statuses() {
    // A box of this kind has no buttons and stays up, so the instructions can be read while the
    // list beside it is in use.
    static_cast<void>(widgets::show_message(
        {.row = 6, .column = 2, .width = 29, .kind = widgets::MessageKind::kMessage},
        std::string("Press the |Space Bar| to tag each Job Status you would like included in this report.  "
                    "Press |◄─┘Enter| when done selecting."_cp)));
    widgets::show_function_keys("BCo");
    write_at(4, 1, reporting::kJobStatusTitle, highlight_colour());
    const widgets::ChooserColours c = widgets::chooser_colours();
    std::vector<bool> tags;
    const int tagged = widgets::run_tagging_menu({.title = "Select Job Status",
                                                  .top = 7,
                                                  .left = 38,
                                                  .width = 40,
                                                  .button = std::string("« Continue »"_cp),
                                                  .normal_attr = c.normal,
                                                  .highlight_attr = c.highlight,
                                                  .marker_attr = c.title,
                                                  .button_attr = c.title,
                                                  .title_attr = c.title},
                                                 status_items(), tags);
    // Clears away the instructions, the title and the list by putting the saved screen back. It
    // comes before the test of the count so that both ways out leave the same screen; the caller
    // has to write the title again for its next question.
    platform::restore_screen(shell::saved_screen);
    if (tagged == 0) {
        return std::nullopt;
    }
    // The list's flags are copied into the fixed array the report takes. Tagging the second and
    // fourth items gives {false, true, false, true, false}. The loop reads five entries by index,
    // so it relies on the menu having filled the vector to the number of items.
    std::array<bool, 5> statuses{};
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        statuses[i] = tags[i];
    }
    return statuses;
}

}  // namespace

void run_job_status_report() {
    const std::optional<std::array<bool, 5>> tagged = ask_statuses();
    if (!tagged) {
        return;
    }
    // The title is written anew because the screen was put back after the list; now it also names
    // the chosen statuses.
    write_at(
        4, 1,
        std::string(reporting::kJobStatusTitle) + std::string(" ── "_cp) + reporting::selection_text(*tagged),
        highlight_colour());
    write_at(6, 1, "Which fiscal year?  ", body_colour());
    const std::optional<int> year = ask_year(6, 20, data::current_fiscal_year);
    if (!year) {
        return;
    }
    const reporting::JobStatusOptions options{.tagged = *tagged, .fiscal_year = *year};
    // The writer holds the options by reference, which is sound because the run is over before
    // this function returns.
    run_on_chosen_device(reporting::kJobStatusTitle, ScreenWait::kEnterOrEsc,
                         [&](const reporting::ReportSetting& setting) {
                             return reporting::write_job_status_report(setting, options);
                         });
}

}  // namespace reports
