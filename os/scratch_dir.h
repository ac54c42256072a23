#pragma once
// A fresh directory inside the current directory for files that may not take
// the place of others yet: a restore unpacks into one and moves the files
// over the old ones only once they are all whole. Its making and its removal
// pass the change hook, as every change of a file does.
#include <functional>
#include <string>
#include <vector>

#include "base/status.h"

namespace os {

class ScratchDir {
public:
    // Makes the directory; status() tells whether that worked.
    ScratchDir();
    // Takes over one that an earlier run left in the current directory (a
    // name of scratch_dirs_left()).
    explicit ScratchDir(const std::string& left_name);
    // Removes the directory with whatever it still holds, unless kept.
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    base::Status status() const { return status_; }
    // Its name in the current directory, for DOS paths ("name\JOBS.KTB").
    const std::string& name() const { return name_; }
    const std::string& host_path() const { return host_path_; }

    // Leaves the directory for the next start to deal with.
    void keep() { kept_ = true; }

    // Runs fn with the directory sub_dir inside this one as the current one
    // (an archiver unpacks into the current directory), then goes back to
    // the one before.
    [[nodiscard]] base::Status run_inside(const std::string& sub_dir, const std::function<void()>& fn) const;

    // A directory inside this one, made, or removed with what it holds
    // (not there is fine).
    [[nodiscard]] base::Status make_sub_dir(const std::string& sub_dir) const;
    [[nodiscard]] base::Status remove_sub_dir(const std::string& sub_dir) const;

private:
    base::Status status_ = base::Status::kOk;
    std::string name_;
    std::string host_path_;
    bool kept_ = false;
};

// The scratch directories in the current directory, left by runs that were
// cut off.
std::vector<std::string> scratch_dirs_left();

}  // namespace os
