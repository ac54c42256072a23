#pragma once
#include <string>

namespace ui {

// The message DSKERR shows for a DOS error number (the number is added when above 0).
std::string dskerr_message(int number);

// Warns about an unready or write-protected disk in a Continue/Stop box that
// only the keyboard answers. The answer is not passed back.
void DSKERR(int number);

}  // namespace ui
