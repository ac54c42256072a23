#pragma once
// PRINTER.DAT as the printer set-up's choosers read it, with what the user
// is told when it cannot be read.
#include <string>
#include <string_view>
#include <vector>

namespace prefs {

// Reads the records of PRINTER.DAT as the configuration's load finds it
// (the current directory, else program_dir). A missing file is told as its
// name followed by " not found." in a Note, any other failure in the
// disk-error prompt; false then, and records is empty.
bool read_printer_records(std::string_view program_dir, std::vector<std::string>& records);

}  // namespace prefs
