/*
 * The fatal error screen normally ends the program, so these tests swap in an ending that throws,
 * and run() catches it and returns the exit status. A cleanup hook records when it ran, which lets
 * a test prove that cleanup comes before the terminal is given back. The disk error texts and
 * their box are checked here as well.
 */
#include "ui/widgets/error_screen.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "os/emergency.h"
#include "ui/widgets/disk_error_box.h"

namespace {

using namespace dialog_test;
using base::operator""_cp;

struct ProgramEnded {
    int status;
};

// The handler may not return, and throwing meets that while still getting control back to the
// test.
[[noreturn]] void end_for_test(int status) { throw ProgramEnded{status}; }

int g_cleanups = 0;
// Holds how many sessions had ended when the hook ran: 0 means the terminal was still held, and -1
// that the hook has not run.
int g_session_ends_at_cleanup = -1;
void count_cleanup() {
    ++g_cleanups;
    g_session_ends_at_cleanup = hl::session_ends();
}

class ErrorScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        // Rows expected to be blank can only be so if the error screen cleared them, as the
        // pattern leaves no blanks.
        fill_pattern();
        g_cleanups = 0;
        g_session_ends_at_cleanup = -1;
        // Hooks are cleared before one is added because some tests call SetUp() twice, and the
        // cleanup should be registered once.
        os::clear_emergency_hooks();
        os::on_emergency_exit(count_cleanup);
        widgets::set_program_end(end_for_test);
    }
    void TearDown() override {
        // The program end and the hooks are global, so both are put back for the tests that
        // follow.
        widgets::reset_program_end();
        os::clear_emergency_hooks();
    }

    int run(int number, const std::string& routine) {
        try {
            widgets::show_error_screen(number, routine);
        } catch (const ProgramEnded& e) {
            return e.status;
        }
        // Reached only if the screen returned without ending the program; -1 cannot be mistaken
        // for the expected status 1.
        return -1;
    }
};

TEST_F(ErrorScreenTest, CorruptIndexScreenThenOrderlyEnd) {
    hl::push_keys("q");
    EXPECT_EQ(run(210, "JobEdit"), 1);
    EXPECT_EQ(g_cleanups, 1);
    EXPECT_EQ(g_session_ends_at_cleanup, 0);  // the data files are closed first,
    EXPECT_EQ(hl::session_ends(), 1);         // then the terminal is given back through the backend
    EXPECT_EQ(hl::pending_events(), 0u);
    EXPECT_EQ(count_tones(200), 1);
    EXPECT_EQ(row_text(1, 1, 80), std::string(80, ' '));
    EXPECT_EQ(text_at(4, 1, "Something unexpected has happened."), "Something unexpected has happened.");
    EXPECT_EQ(text_at(6, 1, "Error ── 210 Corrupt index"), "Error ── 210 Corrupt index");
    EXPECT_EQ(text_at(7, 1, "Module ─ JobEdit"), "Module ─ JobEdit");
    EXPECT_EQ(text_at(9, 1, "Possible solution: Re-index"), "Possible solution: Re-index");
    EXPECT_EQ(hl::attr_at(6, 1), 0x0F);
    EXPECT_EQ(hl::attr_at(9, 1), 0x0F);
    EXPECT_EQ(text_at(11, 1, "Please make a note of the error number, module, and what you were doing, or"),
              "Please make a note of the error number, module, and what you were doing, or");
    EXPECT_EQ(hl::attr_at(11, 1), 0x07);
    EXPECT_EQ(text_at(15, 1, "The program will now stop."), "The program will now stop.");
    EXPECT_EQ(text_at(17, 1, "Press a key when you are ready."), "Press a key when you are ready.");
    // These rows carry on the sentence begun on row 11; their wording is left open and they just
    // must not be blank.
    for (int row : {12, 13}) EXPECT_NE(row_text(row, 1, 80), std::string(80, ' '));
}

TEST_F(ErrorScreenTest, UnknownNumberAndFilesSolution) {
    hl::push_keys("q");
    // 225 has a solution but no error text, so the two are looked up separately.
    run(225, "Closeout");
    EXPECT_EQ(text_at(6, 1, "Error ── 225 «No text»"), "Error ── 225 «No text»");
    EXPECT_EQ(text_at(9, 1, "Possible solution: Increase FILES= in CONFIG.SYS"),
              "Possible solution: Increase FILES= in CONFIG.SYS");
    SetUp();
    hl::push_keys("q");
    run(-2, "JobDE");
    // The number is right-aligned in three columns: "210" fills them, and "-2" gets a blank in
    // front.
    EXPECT_EQ(text_at(6, 1, "Error ──  -2 disk full/unexpected EOF"),
              "Error ──  -2 disk full/unexpected EOF");
}

TEST_F(ErrorScreenTest, WaitsForTheKeyBeforeEnding) {
    // With no key queued the wait throws ScriptExhausted, which run() does not catch, and neither
    // the cleanup nor the session end may have happened by then.
    EXPECT_THROW(run(210, "JobEdit"), hl::ScriptExhausted);
    EXPECT_EQ(g_cleanups, 0);
    EXPECT_EQ(hl::session_ends(), 0);
}

TEST_F(ErrorScreenTest, DiskErrorMessages) {
    // The text before ■ becomes the title in the frame and the rest the body. Zero and negative
    // numbers add no "Error n" at the end.
    EXPECT_EQ(widgets::disk_error_message(0),
              std::string("Disk Error■Check for write-protect or open drive door."_cp));
    EXPECT_EQ(widgets::disk_error_message(21),
              std::string("Disk Error■Check for write-protect or open drive door. Error 21"_cp));
    EXPECT_EQ(widgets::disk_error_message(-2), widgets::disk_error_message(0));
}

TEST_F(ErrorScreenTest, DiskErrorBoxAnswersTheKeyboardOnly) {
    platform::mouse_present = -1;
    hl::click(17, 33);  // where the Continue button is: ignored
    hl::push_keys("x");
    // Both the click and the "x" are read and ignored, so the script runs out with the box still
    // open. The "s" further down does close it.
    EXPECT_THROW(widgets::show_disk_error(21), hl::ScriptExhausted);
    EXPECT_EQ(text_at(15, 20, "┌─┤Disk Error├──"), "┌─┤Disk Error├──");
    EXPECT_EQ(text_at(16, 22, "Check for write-protect or open driv"),
              "Check for write-protect or open driv");
    EXPECT_EQ(count_tones(2048), 0);
    EXPECT_EQ(count_tones(500), 1);
    SetUp();
    hl::push_keys("s");
    widgets::show_disk_error(0);
    EXPECT_EQ(hl::pending_events(), 0u);
}

}  // namespace
