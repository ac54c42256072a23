/*
 * Scans /proc/meminfo line by line for one figure and returns it in bytes.
 */
#include "os/memory_figures.h"

#include <fstream>
#include <sstream>
#include <string>

namespace os {

std::uint64_t free_memory_bytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t kilobytes = 0;
        // A line "MemAvailable: 2048 kB" gives 2097152.
        if (fields >> key >> kilobytes && key == "MemAvailable:") return kilobytes * 1024;
    }
    return 0;
}

}  // namespace os
