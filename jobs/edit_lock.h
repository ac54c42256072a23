#pragma once
// A job's edit lock for the two job screens' editors: nobody else edits the
// job from when the lock is taken until the object holding it goes.
#include <string>

#include "jobs/job_store.h"

namespace jobs {

class EditLock {
public:
    EditLock() = default;
    ~EditLock();
    EditLock(const EditLock&) = delete;
    EditLock& operator=(const EditLock&) = delete;

    // Takes the lock of the job of a line (its code, or the job number).
    // False after a box has said why not: "Job W95001 is being edited by
    // anna on office-pc." when another session edits it, a file error else.
    bool take(JobFiles& files, const std::string& code);

private:
    JobFiles* files_ = nullptr;
    std::string number_;
};

// The box of a save refused because another session changed or removed the
// job's line first; the caller reads the line again.
void report_changed_elsewhere(const std::string& code);

}  // namespace jobs
