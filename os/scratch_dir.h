#pragma once
// A fresh directory inside the current directory for files that may not take
// the place of others yet: a restore unpacks into one and moves each file over
// the old one only once it is whole.
#include <functional>
#include <string>

#include "base/status.h"

namespace os {

class ScratchDir {
public:
    // Makes the directory; status() tells whether that worked.
    ScratchDir();
    // Removes the directory with whatever it still holds.
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    base::Status status() const { return status_; }
    // Its name in the current directory, for DOS paths ("name\JOBS.KTB").
    const std::string& name() const { return name_; }
    const std::string& host_path() const { return host_path_; }

    // Runs fn with this directory as the current one (an archiver unpacks
    // into the current directory), then goes back to the one before.
    [[nodiscard]] base::Status run_inside(const std::function<void()>& fn) const;

private:
    base::Status status_ = base::Status::kOk;
    std::string name_;
    std::string host_path_;
};

}  // namespace os
