// A contractor sets the fiscal year and the job letter in a real terminal
// (tmux, 80 x 25), accepts them, and the next job number proposed uses both;
// they are still there at the next start. An operating choice left with Esc
// leaves Config.KTB as it was; one accepted with F1 is in it.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

using e2e::TmuxSession;

// Works the preference dialogs by keys in tmux and checks the result in two places: the bytes of
// Config.KTB in the data directory, and what the program shows later, even after a restart. The
// fixture's helpers take the session and go one step at a time, sending keys and then waiting for
// the text that proves the step. They build on each other's end state: the dialogs are opened from
// the desktop, and exit_program needs them closed again.
const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";

int this_year() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 126 gives 2026.
    return local.tm_year + 1900;
}

class PreferencesUserStory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    }
    static void open_fiscal_year(TmuxSession& t) {
        t.send_keys("M-p");
        ASSERT_TRUE(t.wait_for("Operating choices")) << t.text();
        // Enter takes the entry the menu opens on; open_operating_choices goes one Down from it.
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_for("begins fiscal year")) << t.text();
    }
    static void open_operating_choices(TmuxSession& t) {
        t.send_keys("M-p");
        ASSERT_TRUE(t.wait_for("Operating choices")) << t.text();
        t.send_keys("Down");
        t.send_keys("Enter");
        // The capital C tells the dialog's title from the menu entry "Operating choices" waited
        // for above.
        ASSERT_TRUE(t.wait_for("Operating Choices")) << t.text();
    }
    // Directory display: "Description followed by name" from its list.
    static void choose_description_first(TmuxSession& t) {
        // Needs the dialog just opened and the field still at "DOS file name only": the two Tabs
        // count from the first field, and the single Down from that entry.
        t.send_keys("Tab");
        t.send_keys("Tab");
        t.send_keys("F3");
        ASSERT_TRUE(t.wait_for("Description followed by name")) << t.text();
        t.send_keys("Down");
        t.send_keys("Enter");
        // The open list shows both texts, so only the going of the old one proves that the list
        // has closed and the field has changed.
        ASSERT_TRUE(t.wait_for_gone("DOS file name only")) << t.text();
        ASSERT_TRUE(t.wait_for("Description followed by name")) << t.text();
    }
    static void exit_program(TmuxSession& t) {
        t.send_keys("M-f");
        ASSERT_TRUE(t.wait_for("Back-up data")) << t.text();
        t.send_keys("End");
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_for("status 0")) << t.text();
    }
    test_support::TempDir data;
};

TEST_F(PreferencesUserStory, OperatingChoiceLeftWithEscLeavesConfigKtbAsItWas) {
    const std::string command =
        "sh -c 'TERM=xterm-256color " + kProgram + "; echo \"status $?\"; exec sleep 600'";
    const std::filesystem::path config = data.path() / "Config.KTB";
    TmuxSession t(command, data.str());
    ASSERT_TRUE(t.wait_for("lines on file")) << t.text();
    const std::string before = test_support::read_file(config);
    // The size is asserted first so that reading byte 221, which holds the directory display (0 or
    // 1 here), stays within the string.
    ASSERT_EQ(before.size(), 318u);
    ASSERT_EQ(before[221], 0) << "a new Config.KTB: DOS file name only";

    open_operating_choices(t);
    choose_description_first(t);
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for("abandon it?")) << t.text();
    t.send_keys("y");
    ASSERT_TRUE(t.wait_for_gone("Operating Choices")) << t.text();
    // The whole file is compared, so a change to any other setting would show as well.
    EXPECT_EQ(test_support::read_file(config), before);

    // Opened again, the stored choice is shown; accepted, it is written.
    open_operating_choices(t);
    // Shows that the abandoned choice is gone from the running program too, not just absent from
    // the file.
    EXPECT_TRUE(t.wait_for("DOS file name only")) << t.text();
    choose_description_first(t);
    t.send_keys("F1");
    ASSERT_TRUE(t.wait_for_gone("Operating Choices")) << t.text();
    // Read while the program still runs: F1 itself must write the file, not the exit. The last
    // check then shows that the exit keeps the value.
    const std::string accepted = test_support::read_file(config);
    ASSERT_EQ(accepted.size(), 318u);
    EXPECT_EQ(accepted[221], 1) << "Description followed by name";
    exit_program(t);
    EXPECT_EQ(test_support::read_file(config)[221], 1);
}

TEST_F(PreferencesUserStory, NextFiscalYearAndLetterBNameTheNextJob) {
    const std::string command =
        "sh -c 'TERM=xterm-256color " + kProgram + "; echo \"status $?\"; exec sleep 600'";
    const std::string next_year = std::to_string(this_year() + 1);
    {
        TmuxSession t(command, data.str());
        ASSERT_TRUE(t.wait_for("lines on file")) << t.text();
        open_fiscal_year(t);
        t.send_keys("Tab");  // the month stays January
        t.send_keys("-l " + next_year);
        t.send_keys("Tab");
        // Typed in lower case; the job number and the reopened dialog show it as B.
        t.send_keys("-l b");
        t.send_keys("F1");
        ASSERT_TRUE(t.wait_for_gone("begins fiscal year")) << t.text();

        t.send_keys("M-j");
        ASSERT_TRUE(t.wait_for("General Information")) << t.text();
        t.send_keys("Enter");
        ASSERT_TRUE(t.wait_for("Job General Information")) << t.text();
        t.send_keys("IC");
        // Letter, two digits of the year, then the first number in an empty directory: with 2027
        // as next year, B27001.
        ASSERT_TRUE(t.wait_for("B" + next_year.substr(2) + "001")) << t.text();
        // The first Escape leaves the new job, the second closes the window.
        t.send_keys("Escape");
        ASSERT_TRUE(t.wait_for("Find")) << t.text();
        t.send_keys("Escape");
        ASSERT_TRUE(t.wait_for_gone("Job General Information")) << t.text();
        exit_program(t);
    }
    TmuxSession t(command, data.str());
    ASSERT_TRUE(t.wait_for("lines on file")) << t.text();
    open_fiscal_year(t);
    EXPECT_TRUE(t.wait_for(" begins fiscal year")) << t.text();
    const std::string shown = t.text();
    // The fill dots and the frame tie the year to the end of its field, so the same digits
    // elsewhere on the screen do not count.
    EXPECT_NE(shown.find("··" + next_year + " ║"), std::string::npos) << shown;
    EXPECT_NE(shown.find("··· B ║"), std::string::npos) << shown;
    // Nothing was changed, so Escape closes the dialog without the question about abandoning it.
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for_gone("begins fiscal year")) << t.text();
    exit_program(t);
}

}  // namespace
