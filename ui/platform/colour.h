#pragma once
// Attribute arithmetic, the colour table and the display adapter.
#include <cstdint>

#include "ui/platform/shared_state.h"

namespace platform {

// fg + 16 x bg; a foreground of 16 or more or a background above 7 sets the
// blink bit as the arithmetic falls.
int CALCATTR(int fg, int bg);

// Fills the table: the colour values on a colour adapter unless the command
// line holds the switch "/M" (or "/m"), else the monochrome values; entries 4-6 of each set are the
// attributes of foregrounds 0-2 on the set's background.
void COLOURS(ColourTable& table);

// -1 when VIDEOTYPE reports a colour adapter (code above 1), else 0.
int ISCOLOUR();

// Adapter code: 0 MDA, 1 Hercules, 2 CGA, 3 EGA, 4 VGA. A terminal without
// colours reports a monochrome adapter.
void VIDEOTYPE(std::int16_t& code);

}  // namespace platform
