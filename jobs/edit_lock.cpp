/*
 * Holds a job's edit lock for the life of an object and words the boxes about other sessions. take
 * sets files_ and number_ once the lock is granted, and the destructor goes by files_ to know
 * whether there is a lock to give back.
 */
#include "jobs/edit_lock.h"

#include <stdexcept>

#include "jobs/messages.h"

namespace jobs {

EditLock::~EditLock() {
    if (files_) files_->unlock_job(number_);
}

bool EditLock::take(JobFiles& files, const std::string& code) {
    if (files_) throw std::logic_error("an edit lock taken twice");
    // A whole line code is cut to its job: "W950010" locks "W95001".
    const std::string number = code.substr(0, 6);
    std::string holder;
    const base::Status status = files.lock_job(number, holder);
    if (status == base::Status::kAccessDenied) {
        message_box({.row = 12,
                     .column = 10,
                     .width = 60,
                     .kind = widgets::MessageKind::kOk,
                     .sound = widgets::Sound::kTick},
                    "Job " + number + " is being edited by " + holder + ".");
        return false;
    }
    if (status != kStatusOk) {
        report_file_error(status, "JobEdit");
        return false;
    }
    // Kept by address, so files must outlive this object.
    files_ = &files;
    number_ = number;
    return true;
}

void report_changed_elsewhere(const std::string& code) {
    message_box({.row = 12,
                 .column = 3,
                 .width = 75,
                 .kind = widgets::MessageKind::kOk,
                 .sound = widgets::Sound::kSweep},
                "Job " + code.substr(0, 6) + " was changed by another session; its lines are read again.");
}

}  // namespace jobs
