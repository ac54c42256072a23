#include "os/memory_figures.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace os {

namespace {

std::string g_proc_dir = "/proc";

// The figure after "key:" in a /proc file of "key: value kB" lines, in bytes.
std::optional<std::uint64_t> kb_field(const std::string& file, std::string_view key) {
    std::ifstream in(g_proc_dir + "/" + file);
    for (std::string line; std::getline(in, line);) {
        if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != ':')
            continue;
        std::istringstream fields(line.substr(key.size() + 1));
        std::uint64_t kb = 0;
        if (fields >> kb) return kb * 1024;
        return std::nullopt;
    }
    return std::nullopt;
}

// The soft stack limit in bytes; nullopt when there is none ("unlimited") or
// it cannot be read.
std::optional<std::uint64_t> stack_limit() {
    constexpr std::string_view kKey = "Max stack size";
    std::ifstream in(g_proc_dir + "/self/limits");
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, kKey.size(), kKey) != 0) continue;
        std::istringstream fields(line.substr(kKey.size()));
        std::uint64_t bytes = 0;
        if (fields >> bytes) return bytes;
        return std::nullopt;
    }
    return std::nullopt;
}

std::uint64_t less_or_zero(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

}  // namespace

std::uint64_t free_memory_bytes() { return kb_field("meminfo", "MemAvailable").value_or(0); }

MemoryFigures memory_figures() {
    MemoryFigures m;
    m.common = kb_field("meminfo", "MemFree").value_or(0);
    m.temp = kb_field("meminfo", "SwapFree").value_or(0);
    m.far_heap = free_memory_bytes();
    const std::optional<std::uint64_t> limit = stack_limit();
    m.stack = limit ? less_or_zero(*limit, kb_field("self/status", "VmStk").value_or(0)) : m.far_heap;
    m.system = less_or_zero(kb_field("meminfo", "CommitLimit").value_or(0),
                            kb_field("meminfo", "Committed_AS").value_or(0));
    return m;
}

void set_proc_dir(std::string dir) { g_proc_dir = dir.empty() ? "/proc" : std::move(dir); }

}  // namespace os
