/*
 * Both text forms print status_number's value, so their digits cannot differ.
 */
#include "base/status.h"

#include <ostream>

namespace base {

std::string to_string(Status s) { return std::to_string(status_number(s)); }

std::ostream& operator<<(std::ostream& out, Status s) { return out << status_number(s); }

}  // namespace base
