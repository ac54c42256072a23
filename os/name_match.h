#pragma once
// Comparing names as DOS does: letters without regard to case. Host names are
// compared byte for byte otherwise, so a name that is not 8.3 is kept whole.
#include <cstddef>
#include <string_view>

namespace os {

char fold_case(char c);
// "\" and "/" both separate the parts of a DOS path.
bool is_separator(char c);
// Where the last name of a DOS path starts: after its last separator or its
// drive's colon.
std::size_t name_start(std::string_view path);
bool same_name(std::string_view a, std::string_view b);

// DOS wildcards: the name and the extension (after the last dot) are matched
// separately; "*" matches the rest of its part, "?" one character or the end
// of its part. So "*.KTB" finds Jobs.KTB, "JOB?.*" finds JOB.TXT and JOBS.KTB,
// and "*" alone only names without an extension, as on DOS.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace os
