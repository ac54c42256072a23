/*
 * Two names match only when their lengths are equal and their bytes agree after ASCII a to z are
 * folded to capitals.
 */
#include "ui/platform/dos/name_match.h"

namespace platform::dos {

char fold_case(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold_case(a[i]) != fold_case(b[i])) return false;
    }
    return true;
}

}  // namespace platform::dos
