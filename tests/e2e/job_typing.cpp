/*
 * Keys a new job into the tmux pane field by field, pausing twice until the expected text shows.
 */
#include "job_typing.h"

#include <gtest/gtest.h>

namespace e2e {

void type_new_job_up_to_its_date(TmuxSession& t, const NewJob& job) {
    t.send_keys("IC");
    // A failed ASSERT returns from this function only; the caller carries on sending keys.
    ASSERT_TRUE(t.wait_for("Accept")) << t.text();
    t.send_keys("Enter");
    t.type(job.description);
    t.send_keys("Enter");
    t.type(job.status);
    t.send_keys("Enter");
    t.type(job.bid);
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Estimated Cost")) << t.text();
    if (!job.estimated_cost.empty()) t.type(job.estimated_cost);
    t.send_keys("Enter");
    t.type(job.bid_date);
}

}  // namespace e2e
