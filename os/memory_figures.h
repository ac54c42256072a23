#pragma once
// Free-memory figures, read from /proc: the About screen's five areas and the
// free memory that the back-up, restore and format commands need before they
// run an outside program.
//
// The PC's areas have no Linux counterpart of their own, so each shows the
// figure nearest to what it meant (docs/platform.md):
//   Common  MemFree of /proc/meminfo: memory that nothing uses
//   Temp    SwapFree: room left in swap, where the system puts what it pages out
//   Far     MemAvailable: what programs may still take without swapping
//   Stack   the stack limit of /proc/self/limits less the stack mapped (VmStk
//           of /proc/self/status); with no limit, the Far figure
//   DOS     CommitLimit less Committed_AS: what the system will still promise
//           to programs (0 once it has promised more)
#include <cstdint>
#include <string>

namespace os {

// MemAvailable of /proc/meminfo in bytes: the free memory of the far heap of
// the outside-program thresholds. 0 when it cannot be read.
std::uint64_t free_memory_bytes();

// The About screen's five areas in bytes; a figure that cannot be read is 0.
struct MemoryFigures {
    std::uint64_t common = 0;
    std::uint64_t temp = 0;
    std::uint64_t far_heap = 0;
    std::uint64_t stack = 0;
    std::uint64_t system = 0;
};

MemoryFigures memory_figures();

// Reads the figures below dir (dir/meminfo, dir/self/status, dir/self/limits)
// instead of /proc, for tests; "" puts /proc back.
void set_proc_dir(std::string dir);

}  // namespace os
