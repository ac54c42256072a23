#pragma once
// The readable source of PRINTER.DAT, a text table that the build turns into
// the 108-byte records the program reads (share/source/printers.txt shows
// the whole format in its first comment).
//
//   printer dot-matrix ESC/P 9-pin, 80 columns     a printer: kind, then its name
//     id            EP9080                          its 6-character identifier
//     init          <ESC>@                          control strings: text, <ESC>-style
//     underline-on  <ESC>-1                         names of the control characters,
//     carriage      8                               or <27>, a byte in decimal
//   font Pica 10 cpi                                a font of the last printer
//     pitch         10
//     hmi           0
//     select        <ESC>P<DC2>
//   same-fonts-as   EP9080                          the fonts of an earlier printer again
//
// Blank lines and lines starting with "#" are comments. Names are UTF-8 and
// are stored in code page 437.
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct PrinterTable {
    std::vector<std::string> records;  // the PRINTER.DAT records in order
    std::vector<std::string> errors;   // "line N: what is wrong"; no records are used when there is one
};

PrinterTable read_printer_table(std::string_view text);

// A control string written as the table writes it: "<ESC>@" is bytes 27, 64.
// False with a reason when the notation is broken.
bool parse_control_string(std::string_view text, std::string& bytes, std::string& why);

}  // namespace tools
