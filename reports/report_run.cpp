/*
 * Carries a report command from its questions to the finished output. The commands write prompts
 * and read dates through the helpers here, then hand over a writer function. That writer is run on
 * the device the user picks, with a setting built from the current colours, the owner's name,
 * today's date and the chosen form. A failure is told in one place, and the pause at the end
 * applies to a successful report on the screen alone.
 */
#include "reports/report_run.h"

#include "data/settings.h"
#include "reports/output_device_menu.h"
#include "reports/report_screen.h"
#include "ui/platform/clock.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/video.h"
#include "ui/widgets/continue_prompt.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/message_box.h"

namespace reports {

namespace {

// A negative part is left out of the date field. The month question passes it as the day, the year
// question as both month and day.
constexpr int kNotPartOfTheDate = -1;

// The date is a copy that the field edits in place, so the caller's start values stay as they
// were. The field's text and exit key are required by the call but not needed here: its true or
// false result already tells acceptance from Esc.
std::optional<widgets::DateParts> ask_parts(int row, int column, widgets::DateParts date) {
    std::string text;
    int exit_key = 0;
    if (!widgets::edit_date_field(date, row, column, text, exit_key)) {
        return std::nullopt;
    }
    return date;
}

// Keys other than Enter and Esc are read and dropped, so stray typing does not close the report.
// The caller learns nothing about which of the two was pressed.
void wait_for_enter_or_esc() {
    widgets::show_function_keys("+24F");
    for (;;) {
        const int key = platform::key_code(platform::read_key());
        if (key == platform::kEnter || key == platform::kEsc) {
            return;
        }
    }
}

}  // namespace

// Looked up in the table on each call and not kept, so a changed colour table takes effect with
// the next text written.
int highlight_colour() { return platform::colour_table[0][5]; }
int body_colour() { return platform::colour_table[0][4]; }

reporting::ReportColours report_colours() { return {.heading = highlight_colour(), .body = body_colour()}; }

reporting::ReportDate report_today() {
    const platform::Date now = platform::today();
    return {.month = now.month, .day = now.day, .year = now.year};
}

// The cursor is moved separately after the text is written: 20 characters from column 1 leave it
// at column 21. The length is counted in bytes, so the text must already be in a one-byte code
// page.
void write_at(int row, int column, std::string_view text, int attribute) {
    platform::write_text(text, row, column, attribute);
    platform::locate(row, column + static_cast<int>(text.size()));
}

std::optional<reporting::MonthOfYear> ask_month(int row, int column, reporting::MonthOfYear start) {
    const std::optional<widgets::DateParts> date =
        ask_parts(row, column, {.month = start.month, .day = kNotPartOfTheDate, .year = start.year});
    if (!date) {
        return std::nullopt;
    }
    return reporting::MonthOfYear{.month = date->month, .year = date->year};
}

// A start of 2024 goes in as {-1, -1, 2024}, and just the year is taken from the answer; the other
// two parts carry no meaning.
std::optional<int> ask_year(int row, int column, int start) {
    const std::optional<widgets::DateParts> date =
        ask_parts(row, column, {.month = kNotPartOfTheDate, .day = kNotPartOfTheDate, .year = start});
    if (!date) {
        return std::nullopt;
    }
    return date->year;
}

std::optional<reporting::ReportDate> ask_date(int row, int column, reporting::ReportDate start) {
    const std::optional<widgets::DateParts> date =
        ask_parts(row, column, {.month = start.month, .day = start.day, .year = start.year});
    if (!date) {
        return std::nullopt;
    }
    return reporting::ReportDate{.month = date->month, .day = date->day, .year = date->year};
}

void tell_failure(const reporting::ReportOutcome& outcome) {
    if (!outcome.ok) {
        static_cast<void>(widgets::show_message({.row = 12,
                                                 .column = 20,
                                                 .width = 40,
                                                 .kind = widgets::MessageKind::kOk,
                                                 .sound = widgets::Sound::kTick},
                                                outcome.message));
    }
}

// The notice has to come before the writer is called, since the call returns when the report is
// finished. The screen gets no notice because the box would stand in the report's place. The
// outcome is told here and also returned, so callers should not tell it a second time.
reporting::ReportOutcome write_report(const std::string& device_name, std::string_view title,
                                      const ReportWriter& write, reporting::ReportForm form) {
    if (data::device_kind(device_name) != data::DeviceKind::kScreen) {
        show_printing_notice(title);
    }
    const reporting::ReportOutcome outcome = write({.device_name = device_name,
                                                    .screen = report_screen(),
                                                    .colours = report_colours(),
                                                    .owner_name = data::settings().owner_name,
                                                    .today = report_today(),
                                                    .form = form});
    tell_failure(outcome);
    return outcome;
}

// Asks the device, runs the writer and then waits if there is something on the screen to read. The
// writer is called at most once, and before this function returns, so it may refer to the caller's
// locals.
void run_on_chosen_device(std::string_view title, ScreenWait wait, const ReportWriter& write) {
    const OutputChoice choice = choose_output_device({.report_name = title});
    // This test must come first: an empty name means the user backed out and is not a device to
    // write to.
    if (choice.device_name.empty()) {
        return;
    }
    const reporting::ReportOutcome outcome = write_report(choice.device_name, title, write, choice.form);
    // After a failure the user has already answered the note, and a printer or file leaves no
    // report on the screen, so neither case needs a pause.
    if (!outcome.ok || data::device_kind(choice.device_name) != data::DeviceKind::kScreen) {
        return;
    }
    if (wait == ScreenWait::kContinuePrompt) {
        // Both answers end the command in the same way, so the result is dropped.
        static_cast<void>(widgets::continue_or_cancel());
    } else {
        wait_for_enter_or_esc();
    }
}

}  // namespace reports
