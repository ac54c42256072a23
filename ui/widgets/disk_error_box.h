#pragma once
// The disk error box (DSKERR).
#include <string>

namespace widgets {

// The message show_disk_error shows for a DOS error number (the number is added when above 0).
std::string disk_error_message(int number);

// Warns about an unready or write-protected disk in a Continue/Stop box that
// only the keyboard answers. The answer is not passed back.
void show_disk_error(int number);

}  // namespace widgets
