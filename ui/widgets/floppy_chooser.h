#pragma once
// Choosing a floppy drive (CHOOSEFD).
#include <string>

namespace widgets {

// The floppy drives are the mapped floppy letters (A:, B:). With one, it is
// the answer at once; with two, a pop-up "Which disk drive?" (keyboard only)
// offers them. Returns the letter and colon ("A:"), or "" when the user
// cancelled or no floppy drive is mapped (which is said in a note).
std::string choose_floppy_drive();

}  // namespace widgets
