#pragma once
// Waiting for a key or a click (WAITKEY).
#include <cstdint>

namespace platform {

// What wait_for_key returns above a plain key's character code.
inline constexpr int kExtendedKeyBase = 256;  // + the scan code of an extended key
inline constexpr int kClickBase = 512;        // + the button bits of a click

// Waits for a key or a click, or until timeout_ticks clock ticks have passed
// (0: no time-out). Returns the character code of a plain key, kExtendedKeyBase
// + scan code of an extended key, kClickBase + the button bits of a click
// (returned once the buttons are up), or 0 when the time-out passed.
std::int16_t wait_for_key(std::int16_t timeout_ticks);

}  // namespace platform
