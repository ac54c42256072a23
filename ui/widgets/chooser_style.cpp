/*
 * Picks one of two fixed attribute sets by the display type, and shows notes in a message box at a
 * fixed place.
 */
#include "ui/widgets/chooser_style.h"

#include "ui/platform/colour.h"
#include "ui/widgets/message_box.h"

namespace widgets {

ChooserColours chooser_colours() {
    // Items are yellow on blue, the highlight blue on light grey and the title bright white on
    // blue.
    if (platform::is_colour_display()) return {.normal = 0x1E, .highlight = 0x71, .title = 0x1F};
    return {.normal = 0x0F, .highlight = 0x70, .title = 0x07};
}

void show_chooser_note(const std::string& message, std::int16_t mouse) {
    show_message({.row = 14,
                  .column = 15,
                  .width = 50,
                  .kind = MessageKind::kOk,
                  .sound = Sound::kTick,
                  .mouse = mouse},
                 message);
}

}  // namespace widgets
