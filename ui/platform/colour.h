#pragma once
// Attribute arithmetic, the colour table and the display adapter.
#include <cstdint>

#include "ui/platform/shared_state.h"

namespace platform {

// The attribute of a foreground on a background (colour_attr): fg + 16 x bg; a
// foreground of 16 or more or a background above 7 sets the blink bit as the
// arithmetic falls.
int colour_attr(int fg, int bg);

// Fills the table: the colour values on a colour adapter unless the command
// line holds the switch "/M" (or "/m"), else the monochrome values; entries 4-6 of each set are the
// attributes of foregrounds 0-2 on the set's background.
void fill_colour_table(ColourTable& table);

// The display adapter, by its PC code. A terminal without colours reports a
// monochrome adapter.
enum class Adapter : std::int16_t { kMda = 0, kHercules = 1, kCga = 2, kEga = 3, kVga = 4 };

Adapter video_adapter();

// Whether the adapter shows colours (CGA and above).
bool is_colour_display();

}  // namespace platform
