#pragma once
// The colours and the note box that the drive, path and file choosers share.
#include <cstdint>
#include <string>

namespace widgets {

// White on blue with a reversed highlight on colour screens; bright,
// reversed and normal text on monochrome ones.
struct ChooserColours {
    int normal;
    int highlight;
    int title;
};

ChooserColours chooser_colours();

// A note about what was typed or found (an Ok box under the dialogs, with a
// tick).
void show_chooser_note(const std::string& message, std::int16_t mouse);

}  // namespace widgets
