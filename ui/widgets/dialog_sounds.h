#pragma once
// Tones the dialogs give, with their lengths in clock ticks as designed.
namespace ui {

void tone_ticks(int frequency_hz, double ticks);

}  // namespace ui
