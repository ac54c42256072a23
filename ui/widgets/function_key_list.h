#pragma once
#include <string>
#include <vector>

namespace widgets {

// One caption: the code letter a selector names, the key cap drawn in reverse
// video, the label under it, and the first column of both.
struct FkeyEntry {
    std::string code;
    std::string cap;
    std::string label;
    int column = 0;
};

// A caption as drawn: cap and label padded to one width, placed at column.
struct FkeyPlacement {
    char code = 0;
    std::string cap;
    std::string label;
    int column = 0;
};

struct FkeyBar {
    int row = 23;  // key caps on this row, labels on the next
    std::vector<FkeyPlacement> keys;
};

// Reads the lines of FKEY.LST: four comma-separated fields each (code, cap,
// label, column) by the BASIC INPUT rules, so a field may be quoted. Lines
// with fewer than four fields or no code are skipped.
std::vector<FkeyEntry> parse_fkey_list(const std::string& text);

// The captions the program knows without FKEY.LST.
const std::vector<FkeyEntry>& builtin_fkeys();

// Works out what show_function_keys draws for a selector: the file's entries first (a code
// is drawn once, its first definition wins, "[..]" caps expand into their
// letters), then the built-in table for the codes left. Entries that would
// run past column 80 are not drawn.
FkeyBar layout_fkeys(const std::string& selector, const std::vector<FkeyEntry>& file_entries);

}  // namespace widgets
