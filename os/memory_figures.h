#pragma once
// The free-memory figure that stands for the PC's free far heap.
#include <cstdint>

namespace os {

// What the machine can still give a program without swapping: MemAvailable
// of /proc/meminfo, in bytes; 0 when it cannot be read.
std::uint64_t free_memory_bytes();

}  // namespace os
