#include "os/scratch_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "os/file_services.h"
#include "os/host_paths.h"

namespace os {

namespace {
// Hidden, and no data-file pattern matches it.
constexpr const char* kTemplate = ".ledgerwick-restore-XXXXXX";

// Goes back to a directory when the scope ends, however it ends.
struct GoBack {
    std::string dir;
    base::Status& status;
    ~GoBack() {
        if (chdir(dir.c_str()) != 0 && status == base::Status::kOk) status = error_from_errno(errno);
    }
};
}  // namespace

ScratchDir::ScratchDir() {
    const std::string cwd = current_host_dir();
    if (cwd.empty()) {
        status_ = base::Status::kPathNotFound;
        return;
    }
    std::string path = join_host(cwd, kTemplate);
    std::vector<char> buf(path.begin(), path.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) {
        status_ = error_from_errno(errno);
        return;
    }
    host_path_ = buf.data();
    name_ = host_path_.substr(host_path_.rfind('/') + 1);
}

ScratchDir::~ScratchDir() {
    if (host_path_.empty()) return;
    std::error_code ignored;  // what cannot be removed is left, harmless, for the user to see
    std::filesystem::remove_all(host_path_, ignored);
}

base::Status ScratchDir::run_inside(const std::function<void()>& fn) const {
    const std::string before = current_host_dir();
    if (host_path_.empty() || before.empty()) return base::Status::kPathNotFound;
    if (chdir(host_path_.c_str()) != 0) return error_from_errno(errno);
    base::Status status = base::Status::kOk;
    {
        GoBack back{before, status};
        fn();
    }
    return status;
}

}  // namespace os
