#pragma once
// What the benchmarks share: a fresh directory on the local disk that is the
// current one while it lives, and the seconds since a start.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace bench_support {

struct ScratchDir {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path path;
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lw-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
        std::filesystem::current_path(path);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench_support
