#pragma once
// Tones the dialogs give, with their lengths in clock ticks as designed.
namespace widgets {

void tone_ticks(int frequency_hz, double ticks);

}  // namespace widgets
