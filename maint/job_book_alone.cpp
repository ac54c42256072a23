/*
 * Wraps a piece of work in an exclusive hold on the job book, given back by a destructor so that
 * an exception releases it too.
 */
#include "maint/job_book_alone.h"

#include "base/status.h"
#include "data/job_store.h"
#include "ui/widgets/message_box.h"

namespace maint {

void run_with_job_book_alone(const std::string& what, const std::function<void()>& work) {
    std::string others;
    if (const base::Status held = data::hold_job_book_alone(others); held != base::Status::kOk) {
        widgets::show_note(data::job_book_alone_refusal(what, held, others));
        return;
    }
    // Released however the work ends.
    struct Release {
        // Declared after the refusal's return, so only a hold that was obtained is released.
        ~Release() { data::release_job_book(); }
    } release;
    work();
}

}  // namespace maint
