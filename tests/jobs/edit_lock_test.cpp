// Every edit of the job screens takes its job's edit lock and gives it
// back however the edit ends; a job's continuation lines added one after
// the other each take it anew.
#include "jobs/job_screens.h"
#include "screen_fixture.h"
#include "ui/platform/keys.h"

namespace {

using namespace jobs_test;
using namespace platform;

class EditLockTest : public ScreenTest {};

// A single fixture runs all the cases, and each ends with the same two checks: which locks were
// taken, in order, and that none is still held.
TEST_F(EditLockTest, EveryEditTakesTheJobsLockAndGivesItBack) {
    struct Case {
        const char* name;
        void (*screen)(jobs::JobFiles&);
        std::function<void()> keys;
        // Job numbers in the order their locks must be taken, repeats included, so a lock taken
        // once too often fails the case too.
        std::vector<std::string> taken;
    };
    const Case cases[] = {
        {"a job added with two continuation lines",
         jobs::job_general_information,
         [] {
             keys({kIns, kEnter});  // W94003, proposed
             type("Smith garage", {kEnter});
             type("L", {kEnter});
             type("roof and siding", {kEnter, kEnter});
             type("two coats", {kEnter, kEnter});
             keys({kEsc, kEsc});  // line 3 left empty
         },
         {"W94003", "W94003", "W94003", "W94003"}},
        {"a number refused, then another",
         jobs::job_general_information,
         [] {
             keys({kIns});
             // The second Enter closes the box. W94001 is missing from the expected list because a
             // refused number must take no lock.
             type("W94001", {kEnter, kEnter});  // on file: the box
             type("W94009", {kEnter});
             type("Jones porch", {kEnter});
             type("L", {kEnter, kEsc, kEsc});
         },
         {"W94009", "W94009"}},
        {"a change saved",
         jobs::job_general_information,
         [] {
             keys({kEnter});
             type("Renamed", {kF1, kEsc});
         },
         {"W94001"}},
        {"a change given up",
         jobs::job_general_information,
         [] {
             keys({kDown, kEnter});
             // Esc raises the save question and N drops the change; the lock must come back on
             // this path as well.
             type("Renamed", {kEsc});
             type("N", {kEsc});
         },
         {"W94002"}},
        {"a delete answered No",
         jobs::job_general_information,
         [] {
             keys({kDel});
             type("N", {kEsc});
         },
         {"W94001"}},
        {"figures saved",
         jobs::job_costs_estimates,
         [] {
             keys({kEnter, kEnter, kEnter});
             type("300", {kF1, kEsc});
         },
         {"W94001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model and a second SetUp keep one case's jobs and recorded locks out of the next.
        model = ModelFiles{};
        SetUp();
        add_jobs(2);
        c.keys();
        run_screen(c.screen);
        EXPECT_EQ(model.locks_taken, c.taken);
        EXPECT_TRUE(model.locks_held.empty());
    }
}

}  // namespace
