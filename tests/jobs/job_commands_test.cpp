// The Jobs menu runs the two screens; Costs & Estimates only with lines on file.
#include <gtest/gtest.h>

#include "jobs/disk_job_files.h"
#include "shell/dispatch.h"
#include "shell/main_loop.h"
#include "shell/menus.h"
#include "shell/program_state.h"

namespace {

// Menu 2, items 1 and 2. The pointers are asserted before use, so a missing entry fails the test
// instead of crashing it.
TEST(JobCommands, TheJobsMenuRunsTheScreens) {
    shell::command_table() = jobs::menu_commands();
    const shell::Command* general = shell::find_command(2, 1);
    const shell::Command* costs = shell::find_command(2, 2);
    ASSERT_NE(general, nullptr);
    ASSERT_NE(costs, nullptr);
    EXPECT_EQ(general->run, &jobs::run_general_information);
    EXPECT_EQ(costs->run, &jobs::run_costs_estimates);
}

TEST(JobCommands, CostsAndEstimatesNeedsLines) {
    shell::command_table() = jobs::menu_commands();
    shell::reset_program_state();
    widgets::MenuTables defined;
    shell::read_menu_definitions(defined);
    // Zero and one are the two sides of the limit: a single line is enough to enable item 2, while
    // item 1 does not depend on the count.
    for (int lines : {0, 1}) {
        data::record_counts.lines = lines;
        // A fresh copy for each count, so flags set in the first pass cannot carry over.
        widgets::MenuTables t = defined;
        shell::set_enabled_flags(t, defined);
        EXPECT_EQ(t.enabled[2][1], 1) << lines;
        EXPECT_EQ(t.enabled[2][2], lines > 0 ? 1 : 0) << lines;
    }
}

}  // namespace
