#pragma once
// A working directory for a fuzz target: made once under the system's
// temporary directory with a unique name, made the current directory, and
// removed with everything in it when the process ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support {

inline void enter_work_dir() {
    // Never destroyed: the removal at exit runs after static destructors.
    static const std::string* dir = [] {
        auto* made = new std::string((std::filesystem::temp_directory_path() / "lwfuzz.XXXXXX").string());
        if (!mkdtemp(made->data())) std::abort();
        if (chdir(made->c_str()) != 0) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
            std::filesystem::remove_all(*dir, ec);
        });
        return made;
    }();
}

// Removes every file of the working directory (a fresh start per input).
inline void empty_work_dir() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(".", ec))
        std::filesystem::remove_all(e.path(), ec);
}

}  // namespace fuzz_support
