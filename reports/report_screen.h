#pragma once
// The report channel's screen ("SCRN:") and keyboard over the toolkit, the
// notice shown while a report prints (PTRMSG) and the wait for a printer
// that is not ready (PTRREADY).
#include <string>
#include <string_view>

#include "reporting/report_channel.h"

namespace reports {

// The screen procedures of the report channel: teletype output at the
// cursor, text written over at a place, clearing, the Enter/Esc page pause
// and the Esc poll.
reporting::ReportScreen report_screen();

// The "Printing" notice's text and where it stands: width the larger of 24
// and the title's length + 12, centred on column 40, row 9.
struct PrintingNotice {
    int row = 9;
    int column = 0;
    int width = 0;
    std::string text;
};
PrintingNotice printing_notice(std::string_view title);

// Shows the notice (no buttons: it stays while the report runs) and the
// function-key bar's set "C".
void show_printing_notice(std::string_view title);

// The "Attention" box's text.
std::string printer_not_ready_text();

// Asks the port's status until it is ready (true) or the user chooses Stop
// in the "Attention" box (false).
bool wait_for_printer(int port);

}  // namespace reports
