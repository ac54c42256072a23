#pragma once
// The main screen around the menu bar: title line and status lines, and the
// colours they take from colour_table.
#include <string>

namespace shell {

int desktop_attr();  // the screen behind everything: colour_table set 0, entry 4
int title_attr();    // "Ledgerwick" on row 1: set 0, entry 5
int status_attr();   // rows 24 and 25: set 2, entry 4
int hint_attr();     // the highlighted letters of the printer hint: set 2, entry 5

// Clears the screen in the desktop colours and writes the title.
void paint_title_line();
// Row 25 (jobs, lines, today's date) and the printer hint on row 24.
void paint_status_lines();

// Today's date as the system gives it: "mm-dd-yyyy".
std::string date_text();

}  // namespace shell
