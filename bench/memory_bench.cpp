// Peak memory (getrusage's maximum resident set) of what users run on a
// large directory, each in a process of its own: lwtool sample writing the
// lines, lwtool rebuild and lwtool check on them, and the job screen opened
// on them with a page down, a page up and a find. Run with the number of
// lines (1,000,000 by default); every figure is in MB (10^6 bytes).
//   build/bench/memory_bench [LINES]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "data/config.h"
#include "data/job_files.h"
#include "data/settings.h"
#include "jobs/disk_job_files.h"
#include "jobs/find_job.h"
#include "jobs/list_browser.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"
#include "scratch_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;

constexpr double kMegabyte = 1e6;

// Runs `work` in a child process; its peak resident set in MB.
double peak_of(const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) _exit(work());
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the measured process failed");
    return static_cast<double>(usage.ru_maxrss) * 1024 / kMegabyte;  // ru_maxrss is in KiB
}

// lwtool beside this benchmark in the build tree.
std::string lwtool() { return (fs::canonical("/proc/self/exe").parent_path() / "../app/lwtool").string(); }

double peak_of_lwtool(const std::vector<std::string>& args) {
    const std::string program = lwtool();
    return peak_of([&] {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
        execv(program.c_str(), argv.data());
        return 127;
    });
}

// The job screen as a user meets it: the list drawn, a page down, a page
// up, and a find of the first job of letter W.
int job_screen() {
    // The node caches the program gives each index file by default.
    keyfile::set_node_cache_limit(std::uint64_t{data::kDefaultNodeCacheMiB} * 1024 * 1024);
    if (keyfile::start_index_manager(3, 2) != base::Status::kOk) return 1;
    if (data::open_job_files({.create_missing = false}).status != base::Status::kOk) return 1;
    hl::reset();
    platform::fill_colour_table(platform::colour_table);
    data::reset_config();
    std::int64_t requests = 0;
    jobs::JobFiles files = jobs::disk_job_files(&requests);
    jobs::ListState state;
    jobs::draw_list(files, state);
    for (const int key : {platform::kPgDn, platform::kPgUp}) {
        hl::push_key(key);
        hl::push_key(platform::kEsc);
        jobs::list_browser(files, state);
    }
    hl::push_keys("W");
    hl::push_key(platform::kEnter);
    jobs::find_job(files, state, widgets::Sound::kTick);
    jobs::draw_list(files, state);
    if (data::close_job_files() != base::Status::kOk) return 1;
    return keyfile::end_index_manager() == base::Status::kOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string lines = argc > 1 ? argv[1] : "1000000";
    bench_support::ScratchDir dir;
    const std::string here = dir.path.string();
    std::printf("%s lines: peak resident set, MB (goal: at most 8 for the job screen, 16 for the others)\n",
                lines.c_str());
    std::printf("  lwtool sample   %7.1f\n", peak_of_lwtool({"sample", here, lines}));
    std::printf("  lwtool check    %7.1f\n", peak_of_lwtool({"check", here}));
    std::printf("  lwtool rebuild  %7.1f\n", peak_of_lwtool({"rebuild", here}));
    std::printf("  job screen      %7.1f\n", peak_of(job_screen));
    std::printf("  lwtool --version %6.1f\n", peak_of_lwtool({"--version"}));
    return 0;
}
