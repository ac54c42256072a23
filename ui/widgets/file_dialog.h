#pragma once
// Asking for a file name, or files from a list (GETFILES).
#include <cstdint>
#include <string>
#include <vector>

#include "ui/widgets/file_chooser.h"

namespace widgets {

enum class FileUse {
    kWrite,        // the file will be written: an existing one is only taken after Yes
    kRead,         // the file must exist
    kReadSeveral,  // the files must exist; a pattern lets several be tagged
};

struct FileQuestion {
    FileUse use = FileUse::kRead;
    std::string title{};                           // of the dialog
    std::string message{};                         // shown in a box under the dialog while it runs; "" none
    std::string default_name{};                    // the field's starting text
    DisplayForm display = DisplayForm::kNameOnly;  // of the list a pattern opens
    std::int16_t mouse = 0;                        // the mouse flag: 0 keyboard only
};

struct ChosenFiles {
    std::string directory;           // drive and directory, "A:\DATA\"
    std::vector<std::string> names;  // none when the user cancelled
};

// The user types a file name (the field starts with the default name); Enter
// or Ok accepts, Esc or Cancel cancels. A name the DOS rules refuse, or in a
// directory that does not exist, is said and edited again; a name with "*"
// or "?" opens the file list on that pattern. To be written, an existing
// file needs a Yes to "erase it"; to be read, a missing one is said and the
// name edited again. The screen is as before on return.
ChosenFiles ask_files(const FileQuestion& question);

}  // namespace widgets
