// Reports / Daily Activity: the carry-over period asked as two months.
#include <optional>

#include "base/cp437.h"
#include "reporting/daily_activity_report.h"
#include "reports/report_commands.h"
#include "reports/report_run.h"
#include "ui/widgets/message_box.h"

namespace reports {

using base::operator""_cp;

namespace {
constexpr int kRow = 6;
constexpr int kMonthWidth = 7;  // "MM/YYYY"
}  // namespace

void run_daily_activity_report() {
    // Tested before any question, so that without history on file the user gets just the note and
    // the screen keeps its contents.
    if (!reporting::history_on_file()) {
        static_cast<void>(
            widgets::show_message({.row = 12, .column = 20, .width = 40, .kind = widgets::MessageKind::kOk},
                                  std::string(reporting::kNoHistoryNote)));
        return;
    }
    const reporting::ReportDate today = report_today();
    write_at(4, 1, std::string(reporting::kDailyActivityTitle) + " for " + reporting::dos_date_text(today),
             highlight_colour());
    // The proposed months serve as the starting values of the two fields; the period is replaced
    // as a whole once both are accepted.
    reporting::CarryOverPeriod period = reporting::proposed_carry_over_period(today);

    const std::string from_prompt("Carry-over period ── From  "_cp);
    write_at(kRow, 1, from_prompt, body_colour());
    // The prompt starts at column 1, so its length is also the column of its last blank, where the
    // field begins. This counts on one byte per character, which the code page 437 text gives: 27
    // bytes, so column 27.
    const int from_column = static_cast<int>(from_prompt.size());
    const std::optional<reporting::MonthOfYear> from = ask_month(kRow, from_column, period.from);
    if (!from) {
        return;
    }
    const std::string to_prompt = "To  ";
    // The first field covers columns 27 to 33, one blank follows, and "To  " starts at 27 + 7 + 1
    // = 35. The second field then starts at 35 + 4 - 1 = 38, again on the prompt's last blank.
    const int to_prompt_column = from_column + kMonthWidth + 1;
    write_at(kRow, to_prompt_column, to_prompt, body_colour());
    const std::optional<reporting::MonthOfYear> to =
        ask_month(kRow, to_prompt_column + static_cast<int>(to_prompt.size()) - 1, period.to);
    if (!to) {
        return;
    }
    period = {.from = *from, .to = *to};
    run_on_chosen_device(reporting::kDailyActivityTitle, ScreenWait::kContinuePrompt,
                         [&](const reporting::ReportSetting& setting) {
                             return reporting::write_daily_activity_report(setting, period);
                         });
}

}  // namespace reports
