#pragma once
// What the Reports menu's commands share: the texts they write before the
// report, the year asked at a question, and the run of a generator on the
// device chosen, with the printing notice, the setting the generator is
// given (as lwtool gives it) and the wait on the screen after it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reporting/history_reports.h"
#include "reporting/report_frame.h"

namespace reports {

// The colours of the questions and of a report on the screen, from the
// colour table.
int highlight_colour();
int body_colour();
reporting::ReportColours report_colours();

// Today by the program's clock.
reporting::ReportDate report_today();

// Text at (row, column) in an attribute, the cursor after it: the titles and
// the questions.
void write_at(int row, int column, std::string_view text, int attribute);

// A date entry at (row, column) of the parts not negative in `start`; the
// accepted parts, or nothing after Esc.
std::optional<reporting::MonthOfYear> ask_month(int row, int column, reporting::MonthOfYear start);
std::optional<int> ask_year(int row, int column, int start);
std::optional<reporting::ReportDate> ask_date(int row, int column, reporting::ReportDate start);

// A report run that failed, told in a note; nothing for one that went well.
void tell_failure(const reporting::ReportOutcome& outcome);

using ReportWriter = std::function<reporting::ReportOutcome(const reporting::ReportSetting&)>;

// The generator on a device, in a form: the "Printing" notice with the title
// unless it is the screen, then the run; a run that failed is told in a note.
reporting::ReportOutcome write_report(const std::string& device_name, std::string_view title,
                                      const ReportWriter& write,
                                      reporting::ReportForm form = reporting::ReportForm::kPrinted);

// How the screen waits after a report: the Enter/Esc prompt, or the
// function-key bar's set "+24F" and a wait for Enter or Esc.
enum class ScreenWait { kContinuePrompt, kEnterOrEsc };

// The device asked (nothing written when the user backs out), the report
// written on it and, on the screen, the wait.
void run_on_chosen_device(std::string_view title, ScreenWait wait, const ReportWriter& write);

}  // namespace reports
