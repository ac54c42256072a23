/*
 * Keeps a working directory under the current one for the life of a ScratchDir: made or taken over
 * by a constructor, filled through run_inside, removed by the destructor. host_path_ doubles as
 * the mark of ownership. It is set only once the directory is known to be there, and while it is
 * empty the other operations refuse and the destructor does nothing. Making and removing
 * directories first asks pass_change_hook, and any answer but kOk stops the change.
 */
#include "os/scratch_dir.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "os/file_services.h"
#include "os/host_paths.h"

namespace os {

namespace {
// Hidden, and no data-file pattern matches it.
constexpr std::string_view kPrefix = ".ledgerwick-restore-";

// Goes back to a directory when the scope ends, however it ends.
struct GoBack {
    std::string dir;
    // Refers to the caller's result, so that a failed return can still be reported from the
    // destructor.
    base::Status& status;
    ~GoBack() {
        // An error already in status stays; a failed return is recorded only over kOk.
        if (chdir(dir.c_str()) != 0 && status == base::Status::kOk) status = error_from_errno(errno);
    }
};

base::Status remove_tree(const std::string& path) {
    if (base::Status rc = pass_change_hook(); rc != base::Status::kOk) return rc;
    // With an error_code, remove_all reports file system errors instead of throwing them, which
    // matters because the destructor comes through here.
    std::error_code failed;
    std::filesystem::remove_all(path, failed);
    return failed ? error_from_errno(failed.value()) : base::Status::kOk;
}
}  // namespace

ScratchDir::ScratchDir() {
    const std::string cwd = current_host_dir();
    if (cwd.empty()) {
        status_ = base::Status::kPathNotFound;
        return;
    }
    if (status_ = pass_change_hook(); status_ != base::Status::kOk) return;
    std::string path = join_host(cwd, std::string(kPrefix) + "XXXXXX");
    // mkdtemp writes the name it picked over the six X's, so it needs a writable, NUL-ended copy.
    std::vector<char> buf(path.begin(), path.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) {
        status_ = error_from_errno(errno);
        return;
    }
    host_path_ = buf.data();
    // "/data/.ledgerwick-restore-Ab12Cd" gives ".ledgerwick-restore-Ab12Cd".
    name_ = host_path_.substr(host_path_.rfind('/') + 1);
}

ScratchDir::ScratchDir(const std::string& left_name) : name_(left_name) {
    const std::string cwd = current_host_dir();
    // The prefix is required because a directory taken over here is later removed with all it
    // holds.
    if (cwd.empty() || !left_name.starts_with(kPrefix) || !is_directory(join_host(cwd, left_name))) {
        status_ = base::Status::kPathNotFound;
        return;
    }
    host_path_ = join_host(cwd, left_name);
}

ScratchDir::~ScratchDir() {
    if (host_path_.empty() || kept_) return;
    // What cannot be removed is left, harmless, for the next start to remove.
    base::ignore_status(remove_tree(host_path_));
}

base::Status ScratchDir::run_inside(const std::string& sub_dir, const std::function<void()>& fn) const {
    const std::string before = current_host_dir();
    if (host_path_.empty() || before.empty()) return base::Status::kPathNotFound;
    if (chdir(join_host(host_path_, sub_dir).c_str()) != 0) return error_from_errno(errno);
    base::Status status = base::Status::kOk;
    {
        // The inner block makes back's destructor run before status is returned; in the same scope
        // as the return, a failed chdir could come too late to be seen.
        GoBack back{before, status};
        fn();
    }
    return status;
}

base::Status ScratchDir::make_sub_dir(const std::string& sub_dir) const {
    if (host_path_.empty()) return base::Status::kPathNotFound;
    if (base::Status rc = pass_change_hook(); rc != base::Status::kOk) return rc;
    return mkdir(join_host(host_path_, sub_dir).c_str(), 0700) == 0 ? base::Status::kOk
                                                                    : error_from_errno(errno);
}

base::Status ScratchDir::remove_sub_dir(const std::string& sub_dir) const {
    if (host_path_.empty()) return base::Status::kPathNotFound;
    const std::string path = join_host(host_path_, sub_dir);
    struct stat st {};
    // lstat looks at a link itself, not at its target. A path that is not there counts as removed,
    // without asking the change hook.
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? base::Status::kOk : error_from_errno(errno);
    return remove_tree(path);
}

std::vector<std::string> scratch_dirs_left() {
    std::vector<std::string> names;
    const std::string cwd = current_host_dir();
    std::error_code failed;  // a directory that cannot be listed holds none to find
    // An error while listing ends the loop, and the names found so far are still returned.
    for (std::filesystem::directory_iterator it(cwd.empty() ? "." : cwd, failed), end; !failed && it != end;
         it.increment(failed)) {
        const std::string name = it->path().filename().string();
        std::error_code unknown;
        // A link is not one this program made.
        if (name.starts_with(kPrefix) &&
            it->symlink_status(unknown).type() == std::filesystem::file_type::directory)
            names.push_back(name);
    }
    return names;
}

}  // namespace os
