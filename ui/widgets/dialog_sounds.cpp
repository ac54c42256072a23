/*
 * Turns ticks into microseconds, then into the milliseconds that platform::tone takes.
 */
#include "ui/widgets/dialog_sounds.h"

#include "ui/platform/clock.h"
#include "ui/platform/sound.h"

namespace widgets {

void tone_ticks(int frequency_hz, double ticks) {
    platform::tone(frequency_hz, static_cast<double>(platform::ticks_to_us(ticks)) / 1000.0);
}

}  // namespace widgets
