/*
 * Checks a pattern's file name against the lengths of a DOS 8.3 name, not its characters.
 */
#include "maint/transfer_options.h"

#include "os/name_match.h"

namespace maint {

bool valid_data_pattern(const std::string& pattern) {
    const std::string name = pattern.substr(os::name_start(pattern));
    const std::size_t found = name.find('.');
    const std::size_t dot = found == std::string::npos ? 0 : found + 1;  // its position from 1; 0 none
    // For "*.ktb" dot is 2, and 5 - 2 leaves the 3 characters allowed.
    return !name.empty() && name.size() <= 12 && dot <= 9 && name.size() - dot <= 3;
}

}  // namespace maint
