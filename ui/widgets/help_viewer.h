#pragma once
// The help viewer (HELP).
#include <string>

namespace widgets {

struct HelpRequest {
    // The topic's key (or title), such as "Pref_FY"; "" opens the index.
    std::string topic{};
    // Where the help file is: a drive and directory ending in "\", with or
    // without a file name or pattern ("" or no name: "*.HLP"). The first
    // file that matches is read.
    std::string file{};
};

// Shows a topic in a message box and returns when it is closed; or, for an
// empty key or one that matches no topic, the "Help Index" of the file's
// first 100 topics, showing each topic picked, until Esc. Without a help
// file it says "No help files found" with the name it looked for.
void show_help(const HelpRequest& request);

}  // namespace widgets
