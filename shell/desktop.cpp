/*
 * Paints the screen around the menu bar: the cleared background with its title, then the record
 * counts, the date and the printer hint. Colours are looked up in colour_table at each call, so a
 * changed table shows at the next painting. The title goes first, since painting it clears the
 * whole screen and would wipe the status rows.
 */
#include "shell/desktop.h"

#include <cstdio>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "data/config.h"
#include "shell/program_state.h"
#include "shell/startup_steps.h"
#include "ui/platform/clock.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"

namespace shell {

using platform::colour_table;
using platform::write_text;
using base::operator""_cp;

int desktop_attr() { return colour_table[0][4]; }
int title_attr() { return colour_table[0][5]; }
int status_attr() { return colour_table[2][4]; }
int hint_attr() { return colour_table[2][5]; }

void paint_title_line() {
    platform::fill_rect(platform::kWholeScreen, ' ', desktop_attr());
    write_text("Ledgerwick", 1, 1, title_attr());
}

std::string date_text() {
    platform::Date d = platform::today();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
    return buf;
}

void paint_status_lines() {
    // The counts are refreshed here because the mask below is filled from data::record_counts.
    run_step(data_steps().count_records);
    write_text(std::string(80, ' '), 25, 1, status_attr());
    // Seven digits each: a million lines show without the overflow mark.
    std::string mask =
        std::string("#,###,### Jobs on file ") + std::string("│"_cp) + " #,###,### lines on file";
    write_text(base::print_using(mask, {data::record_counts.jobs, data::record_counts.lines}), 25, 1,
               status_attr());
    // The counts text takes columns 1 to 48; the bar, a blank and the ten-character date take 69
    // to 80, which ends the row.
    write_text(std::string("│ "_cp) + date_text(), 25, 69, status_attr());
    if (!data::printer_and_fonts_set_up()) {
        write_text(std::string("Printer or fonts not set-up ") + std::string("──"_cp) +
                       " choose Preferences/Printer",
                   24, 1, status_attr());
        // The hint starts in column 1, which puts the P of Preferences in column 39 and that of
        // Printer in 51. Rewording what stands before them moves both.
        write_text("P", 24, 39, hint_attr());
        write_text("P", 24, 51, hint_attr());
    } else {
        write_text(std::string(56, ' '), 24, 1, desktop_attr());
    }
}

}  // namespace shell
