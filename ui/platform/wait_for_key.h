#pragma once
#include <cstdint>

namespace platform {

// Waits for a key or a click. In: time-out in clock ticks (0 = no time-out).
// Out: the character code of a plain key, 256 + scan code of an extended key,
// 512 + the button bits of a click (returned once the buttons are up), or 0
// when the time-out passed.
void WAITKEY(std::int16_t& code);

}  // namespace platform
