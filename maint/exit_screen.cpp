#include "maint/exit_screen.h"

#include <string>

#include "ui/platform/clock.h"
#include "ui/platform/colour.h"
#include "ui/platform/screen.h"
#include "ui/widgets/window.h"

namespace maint {

void GBS() {
    const bool colour = platform::ISCOLOUR() != 0;
    const int text = colour ? 10 : 7;
    const int window = colour ? 3 : 7;
    platform::DRAWWIN("", 1, 5, 25, 7, 55, window, 1, 0, 0);
    platform::FASTPRINT("Remember to", 6, 26, text);
    platform::FASTPRINT("back-up your data", 6, 38, 15);
    platform::DELAY(0.5f);
    // The text colour on black over the whole screen.
    const std::string blank_row(80, ' ');
    for (int row = 1; row <= 25; ++row) platform::FASTPRINT(blank_row, row, 1, text);
}

}  // namespace maint
