/*
 * Connects the report channel to the screen and keyboard, and holds the boxes shown around
 * printing. The channel gets a set of functions and so needs no knowledge of the toolkit. The
 * notice is laid out in one function and shown by another, so its text and place can be had
 * without drawing. The printer wait is a loop of its own, run before a printer is handed out as
 * the device.
 */
#include "reports/report_screen.h"

#include <algorithm>

#include "base/cp437.h"
#include "ui/platform/esc_poll.h"
#include "ui/platform/screen.h"
#include "ui/platform/teletype.h"
#include "ui/platform/video.h"
#include "ui/widgets/continue_prompt.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/message_box.h"

namespace reports {

using base::operator""_cp;

// The functions capture nothing, so the returned set can be copied and kept after this call
// without depending on a local.
reporting::ReportScreen report_screen() {
    return reporting::ReportScreen{
        .write = [](std::string_view bytes, int attribute) { platform::write_teletype(bytes, attribute); },
        .write_at = [](int row, int column, std::string_view text,
                       int attribute) { platform::write_text(text, row, column, attribute); },
        .clear =
            [](int attribute) {
                // Filling the rectangle is followed by moving the cursor to the top left corner,
                // because the teletype output continues at the cursor and would otherwise start in
                // the middle of the cleared screen.
                platform::fill_rect(platform::kWholeScreen, ' ', attribute);
                platform::locate(1, 1);
            },
        .continue_or_cancel = [] { return widgets::continue_or_cancel(); },
        .esc_pressed = platform::esc_pressed,
    };
}

// A title of 20 characters gives a width of 32 and a column of 40 - 16 = 24. Titles of up to 12
// characters keep the least width, 24, and start at column 28.
PrintingNotice printing_notice(std::string_view title) {
    const int width = std::max(24, static_cast<int>(title.size()) + 12);
    return PrintingNotice{
        .row = 9,
        .column = 40 - width / 2,
        .width = width,
        .text = "Printing |" + std::string(title) + std::string("|~Press |«Esc»| to cancel"_cp),
    };
}

void show_printing_notice(std::string_view title) {
    const PrintingNotice notice = printing_notice(title);
    // A box without buttons gives no answer: it stays on the screen.
    static_cast<void>(widgets::show_message(widgets::MessageBox{.row = notice.row,
                                                                .column = notice.column,
                                                                .width = notice.width,
                                                                .kind = widgets::MessageKind::kMessage,
                                                                .sound = widgets::Sound::kTick},
                                            notice.text));
    // Replaces the key bar so that it suits a running report; it is not put back here when the
    // report ends.
    widgets::show_function_keys("C");
}

// The text goes through the code page 437 conversion because the key symbol and the square are not
// ASCII.
std::string printer_not_ready_text() {
    return std::string(
        "Attention■Printer is not ready to print. Check it & press |◄─┘Enter| to try again or |Esc| to cancel."_cp);
}

// The status is read afresh before each box, so a port that is ready at once shows no box, and one
// made ready while the box is up passes on the next try. There is no limit on the tries: the loop
// ends with a ready port or with Stop.
bool wait_for_printer(int port) {
    while (!data::port_status(port).ready) {
        const bool try_again =
            widgets::show_message(widgets::MessageBox{.row = 12,
                                                      .column = 20,
                                                      .width = 40,
                                                      .kind = widgets::MessageKind::kContinueStop,
                                                      .sound = widgets::Sound::kTick,
                                                      .mouse = widgets::kResetMouse},
                                  printer_not_ready_text());
        // False sends the caller back to its device list; the report itself has not been started
        // yet.
        if (!try_again) {
            return false;
        }
    }
    return true;
}

}  // namespace reports
