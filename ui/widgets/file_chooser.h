#pragma once
// Listing the files of a directory for picking one or several (CHOOSEFS).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace widgets {

// How a file list shows its entries (the operating choice "Directory
// display"); the stored values of the choice are these numbers.
enum class DisplayForm : int {
    kNameThenDescription = -1,
    kNameOnly = 0,  // the description file is not read
    kDescriptionThenName = 1,
};

struct FileChoice {
    std::string pattern{};  // drive, directory and name pattern: "A:\DATA\*.KTB"; no name lists all
    std::string title{};    // of the list; "" shows the pattern
    DisplayForm display = DisplayForm::kNameOnly;
    bool several = false;    // files are tagged, any number of them
    std::int16_t mouse = 0;  // the mouse flag: 0 keyboard only
    // When set, each file's description in the forms with descriptions,
    // from its drive, directory and name (the soft-font lists show the name
    // and height stored in each font file), in place of DESCRIPT.*.
    std::function<std::string(const std::string& file)> describe{};
};

// Lists the regular files that match the pattern (in any case, as DOS
// would), each with its size ("##,###", "#### k" or "#### M"), date and time
// and, in the forms with descriptions, its line of the directory's DESCRIPT.*
// file; sorted by name, or by description when that comes first. One file is
// picked in a scrolling list, several tagged in a tagging list. A bad drive
// or directory, an empty list and nothing picked are said in boxes. Returns
// the names picked, as the directory spells them; none when nothing was.
// The current directory is never changed.
std::vector<std::string> choose_files(const FileChoice& choice);

}  // namespace widgets
