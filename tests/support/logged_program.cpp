/*
 * Records the arguments of a program by placing a shell script of the same name earlier on PATH.
 * The constructor finds the real program, writes the script around its full path and puts the
 * script's directory in front. Each run then leaves one file, and runs reads these files back in
 * the order of their start times.
 */
#include "logged_program.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace test_support {

namespace {

namespace fs = std::filesystem;

std::string path_variable() {
    const char* path = std::getenv("PATH");
    return path ? path : "";
}

std::string find_on_path(const std::string& name) {
    std::istringstream dirs(path_variable());
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry in PATH stands for the current directory.
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    throw std::runtime_error(name + " is not on PATH");
}

}  // namespace

// path_ keeps PATH as it is, to put it back at the end.
LoggedProgram::LoggedProgram(const std::string& name) : path_("PATH", std::getenv("PATH")) {
    // Must come before PATH is changed: a later search would find the script, which would then run
    // itself without end.
    const std::string real = find_on_path(name);
    fs::create_directories(dir_.path() / "bin");
    fs::create_directories(dir_.path() / "runs");
    // The script ends in exec, so the real program takes over its process and the caller sees that
    // program's own exit status.
    const fs::path script = dir_.path() / "bin" / name;
    // Each run's arguments end with a zero byte each, in a file of their own
    // numbered by the time the run started.
    write_file(script,
               "#!/bin/sh\n"
               "log=$(mktemp '" +
                   (dir_.path() / "runs").string() +
                   "/run.'$(date +%s%N).XXXXXX)\n"
                   "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$log\"\n"
                   "exec '" +
                   real + "' \"$@\"\n");
    fs::permissions(script, fs::perms::owner_all);
    setenv("PATH", ((dir_.path() / "bin").string() + ":" + path_variable()).c_str(), 1);
}

std::vector<std::vector<std::string>> LoggedProgram::runs() const {
    std::vector<fs::path> logs;
    for (const auto& e : fs::directory_iterator(dir_.path() / "runs")) logs.push_back(e.path());
    // The names begin with the start time in nanoseconds, so sorting them as text gives the order
    // of the runs.
    std::sort(logs.begin(), logs.end());
    std::vector<std::vector<std::string>> out;
    for (const fs::path& log : logs) {
        const std::string bytes = read_file(log);
        std::vector<std::string> args;
        for (std::size_t pos = 0; pos < bytes.size();) {
            // The zero bytes keep empty arguments: "-a", zero, zero gives "-a" and "". A run
            // without arguments leaves an empty file and gives an empty list.
            const std::size_t end = bytes.find('\0', pos);
            args.push_back(bytes.substr(pos, end - pos));
            pos = end + 1;
        }
        out.push_back(std::move(args));
    }
    return out;
}

}  // namespace test_support
