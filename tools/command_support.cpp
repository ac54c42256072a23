/*
 * Turns command-line words into options, numbers, dates and an output target, and holds the job
 * files and the temporary output in objects that clean up after themselves. Bad arguments leave as
 * a thrown Refused, while a failed open or report comes back as a flag or an exit status. Flags
 * have to be taken out before options_of reads the rest as pairs, and finish_output has to run
 * while the Output is still alive, since its destructor deletes the temporary file.
 */
#include "tools/command_support.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include "base/calendar.h"
#include "base/status.h"
#include "data/job_files.h"
#include "keyfile/file_manager.h"

namespace tools {

namespace {

// The whole text has to be one decimal int: "12a" stops before its end, "" has no digits and an
// overflow sets ec, so each gives nullopt. A minus sign is accepted, which leaves the range check
// to the caller.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool take_flag(std::vector<std::string>& args, const std::string& flag) {
    const auto found = std::find(args.begin(), args.end(), flag);
    if (found == args.end()) {
        return false;
    }
    // Only the first match goes, so a second find shows a repeated flag. Left in place, a flag
    // would shift the pairs options_of reads.
    args.erase(found);
    if (std::find(args.begin(), args.end(), flag) != args.end()) {
        throw Refused{flag + " is given twice"};
    }
    return true;
}

std::map<std::string, std::string> options_of(const std::vector<std::string>& args, std::size_t from,
                                              const std::vector<std::string>& allowed) {
    std::map<std::string, std::string> options;
    for (std::size_t i = from; i < args.size(); i += 2) {
        if (std::find(allowed.begin(), allowed.end(), args[i]) == allowed.end()) {
            throw Refused{args[i] + " is not an option of this command"};
        }
        if (i + 1 >= args.size()) {
            throw Refused{args[i] + " needs a value"};
        }
        if (!options.emplace(args[i], args[i + 1]).second) {
            throw Refused{args[i] + " is given twice"};
        }
    }
    if (options.count("--out") > 0 && options.count("--port") > 0) {
        throw Refused{"--out and --port cannot both be given"};
    }
    return options;
}

std::vector<int> parts_of(const std::string& text, std::size_t count, const std::string& what) {
    std::vector<int> parts;
    std::size_t start = 0;
    // Runs one step past the end so the last piece is handled as if a slash followed it. For
    // "03/2024" the pieces end at i = 2 and i = 7 and give 3 and 2024; an empty piece, as in
    // "3//2024", is refused.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/') {
            const std::optional<int> n = number(std::string_view(text).substr(start, i - start));
            if (!n) {
                throw Refused{what + " " + text + " is not a number in the form asked"};
            }
            parts.push_back(*n);
            start = i + 1;
        }
    }
    if (parts.size() != count) {
        throw Refused{what + " " + text + " is not in the form asked"};
    }
    return parts;
}

Date date_of(const std::string& text, const std::string& what) {
    const std::vector<int> p = parts_of(text, 3, what);
    if (!base::is_valid_date(p[0], p[1], p[2])) {
        throw Refused{what + " " + text + " is not a date the program takes"};
    }
    return {.month = p[0], .day = p[1], .year = p[2]};
}

OpenFiles::OpenFiles() {
    // Either failure leaves ok false instead of throwing, so the owner has to test ok before using
    // the files.
    if (keyfile::start_index_manager(3, 2) != base::Status::kOk) {
        return;
    }
    ok = data::open_job_files({.create_missing = false, .read_only = true}).status == base::Status::kOk;
}

OpenFiles::~OpenFiles() {
    if (ok) {
        base::ignore_status(data::close_job_files());
    }
    base::ignore_status(keyfile::end_index_manager());
}

Output::Output(Output&& other) noexcept
    : device(std::move(other.device)), to_stdout(other.to_stdout), stdout_dir(std::move(other.stdout_dir)) {
    // A moved-from path may keep its text, and the source's destructor would then delete the
    // directory the new object owns.
    other.stdout_dir.clear();
}

Output::~Output() {
    if (stdout_dir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(stdout_dir, ec);  // only what the run wrote
}

Output output_of(const std::map<std::string, std::string>& options) {
    Output output;
    const auto out = options.find("--out");
    output.to_stdout = options.count("--port") == 0 && (out == options.end() || out->second == "-");
    const auto port = options.find("--port");
    if (port != options.end()) {
        if (port->second != "LPT1" && port->second != "LPT2" && port->second != "LPT3") {
            throw Refused{"--port " + port->second + " is not LPT1, LPT2 or LPT3"};
        }
        output.device = port->second + ":";
        return output;
    }
    if (!output.to_stdout) {
        // Made absolute at once, because a caller may change the current directory before the file
        // is opened.
        output.device = "C:" + std::filesystem::absolute(out->second).string();
        return output;
    }
    // A directory of its own, so no other user's file or link can stand in
    // for the one the channel writes.
    std::string dir = (std::filesystem::temp_directory_path() / "lwtool-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so dir holds the real name only after
    // the call.
    if (mkdtemp(dir.data()) == nullptr) {
        throw Refused{"no temporary directory for standard output: " + std::string(std::strerror(errno))};
    }
    output.stdout_dir = dir;
    output.device = "C:" + (output.stdout_dir / "output").string();
    return output;
}

int finish_output(const Output& output, const data::ReportOutcome& outcome, std::ostream& out,
                  std::ostream& err) {
    if (output.to_stdout && outcome.ok) {
        std::ifstream in(output.stdout_dir / "output", std::ios::binary);
        out << in.rdbuf();
    }
    if (!outcome.ok) {
        err << "lwtool: " << outcome.message << "\n";
        return 1;
    }
    return 0;
}

}  // namespace tools
