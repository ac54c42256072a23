#pragma once
// The printer chooser (PTRSELECT) and the port chooser (PTRPORT) of the
// printer set-up.
#include <string_view>

#include "data/printer_file.h"

namespace prefs {

// Lists "«None»" and the printers of PRINTER.DAT that pass the filter (a
// pop-up list below 14 entries, else a scrolling one of 13 rows), the
// configured printer highlighted, then asks for the port. True when a choice
// was made: printer 0 for "«None»", else the printer's record number and the
// port chosen. False, printer and port as they were, after Esc in either
// list or when PRINTER.DAT cannot be read.
bool choose_printer_and_port(data::PrinterFilter filter, std::string_view program_dir, int& printer,
                             int& port);

// The pop-up list "Printer Port" of "LPT1:" to "LPT3:", the current port
// (at least 1) highlighted. Returns the port chosen, 0 after Esc.
int choose_port(int port);

}  // namespace prefs
