#pragma once
// Directory description files: DESCRIPT with any extension in a directory,
// each line a file name followed by its description.
#include <map>
#include <string>
#include <string_view>

namespace os {

// At most this much of a description file is read.
inline constexpr std::size_t kDescriptionFileLimit = 32000;

struct Descriptions {
    std::map<std::string, std::string> by_name;  // names in capitals
};

// Reads the first file that "DESCRIPT.*" finds in a DOS directory (ending in
// "\"); no file, or one that cannot be read, gives no descriptions.
Descriptions read_descriptions(const std::string& dos_dir);

// Reads the lines of a description file's text: the name is the first word,
// the description the rest of the line without the blanks around it.
Descriptions parse_descriptions(std::string_view text);

// The description of a file, matched in any case; "" when it has none.
std::string description_of(const Descriptions& descriptions, std::string_view name);

}  // namespace os
