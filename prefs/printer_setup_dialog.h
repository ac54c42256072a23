#pragma once
// The "Printer Set-up" dialog of the Preferences menu (PTRSETUP): the
// printer and its port, the three fonts of the reports and the lines per
// printed page.
namespace prefs {

// Edits the in-memory configuration: printer, port, the title, 80-column and
// 210-column font slots, the soft-font directory and the lines per page.
// Returns the key that ended it: F1 (-59) when accepted, with the active
// printer and font definitions made those of the new set-up; Esc (27) or F2
// (-60) when cancelled. The caller keeps or throws away the changes by that
// key.
int run_printer_setup_dialog();

}  // namespace prefs
