// The program in a real terminal: tmux, 80 x 25, in colour, 8 colours and
// monochrome. These tests wait on a real process, polling the pane.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

using e2e::TmuxSession;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";

// Runs the program with TERM set, then reports the terminal's state.
std::string command_for(const std::string& term) {
    // The program runs as a child of this sh and not through exec, so the shell outlives it, can
    // print its exit status, and child_pid can find it. tr puts each stty setting on a line of its
    // own and grep -x wants the whole line, so "-echo" does not pass for "echo". The final sleep
    // keeps the pane open for reading.
    return "sh -c 'TERM=" + term + " " + kProgram +
           "; s=$?; stty -a | tr \" ;\" \"\\n\\n\" | grep -x -e echo -e icanon; echo \"status $s\"; "
           "exec sleep 600'";
}

std::string row(const std::string& text, int r) {
    std::size_t start = 0;
    // Rows count from 1: row 1 starts at offset 0, and each turn moves start just past the next
    // newline. On a last line without a newline, substr simply stops at the end of the text.
    for (int i = 1; i < r; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

class Program : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no session is started.
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    }
    test_support::TempDir data;
};

TEST_P(Program, MenuBarOpensAndExitGivesTheTerminalBack) {
    TmuxSession tmux(command_for(GetParam()), data.str());
    ASSERT_TRUE(tmux.wait_for("lines on file")) << tmux.text();
    std::string screen = tmux.text();
    EXPECT_EQ(row(screen, 1).substr(0, 10), "Ledgerwick");
    std::string bar = row(screen, 2);
    // find counts from 0, so 2 is the third column of the terminal.
    EXPECT_EQ(bar.find("File"), 2u);
    EXPECT_EQ(bar.find("Help"), 73u);
    EXPECT_EQ(tmux.format("#{alternate_on}"), "1");
    EXPECT_EQ(tmux.format("#{mouse_button_flag}#{mouse_sgr_flag}"), "11");  // 1002 and 1006

    // Each hot letter stands out from the letter after it, and all the hot
    // letters of titles that are not current look the same.
    e2e::Pane pane = tmux.cells();
    ASSERT_GE(pane.size(), 2u);
    const auto& cells = pane[1];
    ASSERT_GE(cells.size(), 78u);
    // Each number is the index of a title's second letter: for 3, cells[2] is the F of File and
    // cells[3] the letter after it.
    for (int col : {3, 9, 15, 24, 74}) {
        EXPECT_NE(cells[col - 1].style, cells[col].style) << "column " << col;
    }
    // Indexes 8, 14 and 73 are hot letters. The F at index 2 is left out, as its title may look
    // different.
    EXPECT_EQ(cells[8].style, cells[14].style);
    EXPECT_EQ(cells[14].style, cells[73].style);
    EXPECT_EQ(cells[2].ch, "F");
    std::string term = GetParam();
    for (const auto& c : cells) {
        if (term == "xterm-mono") {
            EXPECT_EQ(c.style.fg, -1);  // no colour at all: reverse and bold
            EXPECT_EQ(c.style.bg, -1);
        } else if (term == "xterm") {
            // A bright colour sent as SGR 90 to 97 is parsed to 8 to 15 and would fail here; the
            // default, -1, passes.
            EXPECT_LT(c.style.fg, 8);  // bright colours become bold
        }
    }
    if (term == "xterm-mono") {
        EXPECT_TRUE(cells[10].style.reverse);
    }
    if (term == "xterm") {
        EXPECT_TRUE(cells[8].style.bold);
    }

    tmux.send_keys("F");
    ASSERT_TRUE(tmux.wait_for("Back-up data")) << tmux.text();
    tmux.send_keys("Escape");  // a lone Esc closes the menu
    ASSERT_TRUE(tmux.wait_for_gone("Back-up data")) << tmux.text();
    tmux.send_keys("M-f");
    ASSERT_TRUE(tmux.wait_for("Back-up data")) << tmux.text();
    // End moves to the last item and Enter picks it, which ends the program.
    tmux.send_keys("End");
    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for("status 0")) << tmux.text();
    // The shell prints the status after the stty lines, so once the status shows, the lines looked
    // for below have had their turn.
    std::string after = tmux.text();
    EXPECT_NE(after.find("echo"), std::string::npos) << after;
    EXPECT_NE(after.find("icanon"), std::string::npos);
    EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.format("#{cursor_flag}"), "1");
    EXPECT_EQ(tmux.format("#{mouse_any_flag}#{mouse_sgr_flag}"), "00");
}

INSTANTIATE_TEST_SUITE_P(Terminals, Program, ::testing::Values("xterm-256color", "xterm", "xterm-mono"),
                         [](const auto& param_info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "xterm-256color" becomes "xterm_256color".
                             std::string n = param_info.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

class ProgramEdges : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    }
    test_support::TempDir data;
};

TEST_F(ProgramEdges, SignalEndsTheProgramAndRestoresTheTerminal) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        TmuxSession tmux(command_for("xterm-256color"), data.str());
        ASSERT_TRUE(tmux.wait_for("lines on file"));
        tmux.send_keys("F");
        ASSERT_TRUE(tmux.wait_for("Back-up data"));
        // The signal has to reach the program itself. Sent to the pane's own process it would hit
        // the shell that reports the status.
        int pid = tmux.child_pid();
        // child_pid gives 0 when it finds no child, and kill(0, sig) would signal the test's own
        // process group.
        ASSERT_GT(pid, 0);
        kill(pid, sig);
        // Any status ends this wait, so a wrong number fails the check below with the screen
        // shown, not by a timeout.
        ASSERT_TRUE(tmux.wait_for("status ")) << sig << "\n" << tmux.text();
        std::string after = tmux.text();
        EXPECT_NE(after.find("echo"), std::string::npos) << sig;
        // A shell reports a death by signal as 128 plus its number: 143 for SIGTERM, 129 for
        // SIGHUP, 130 for SIGINT.
        EXPECT_NE(after.find("status " + std::to_string(128 + sig)), std::string::npos) << sig << "\n"
                                                                                        << after;
        EXPECT_EQ(tmux.format("#{alternate_on}"), "0") << sig;
        EXPECT_EQ(tmux.format("#{mouse_any_flag}"), "0") << sig;
    }
}

TEST_F(ProgramEdges, LineDrawingWithoutUtf8IsNeverGarbage) {
    for (const char* setting : {"LC_ALL=C TERM=xterm-256color", "LC_ALL=C TERM=vt100"}) {
        std::string cmd = command_for("xterm-256color");
        // 19 is the length of "TERM=xterm-256color"; the setting put in its place must itself set
        // TERM.
        cmd.replace(cmd.find("TERM=xterm-256color"), 19, setting);
        TmuxSession tmux(cmd, data.str());
        ASSERT_TRUE(tmux.wait_for("lines on file")) << setting;
        tmux.send_keys("F");
        ASSERT_TRUE(tmux.wait_for("Back-up data")) << setting;
        // Row 3, column 2 is the corner of the open menu. A bare "l" here, or "q" in the edge
        // below, would be a line-drawing code shown as a plain letter.
        std::string corner = tmux.cells()[2][1].ch;
        EXPECT_TRUE(corner == "┌" || corner == "+") << setting << ": " << corner;
        std::string line = tmux.cells()[2][5].ch;
        EXPECT_TRUE(line == "─" || line == "-") << setting << ": " << line;
        tmux.send_keys("x");
        ASSERT_TRUE(tmux.wait_for("status 0")) << setting;
    }
}

TEST_F(ProgramEdges, TooSmallAsksToEnlargeAndResizeBackRepaints) {
    TmuxSession tmux(command_for("xterm-256color"), data.str());
    ASSERT_TRUE(tmux.wait_for("lines on file"));
    tmux.resize(60, 20);
    ASSERT_TRUE(tmux.wait_for("at least 80 x 25")) << tmux.text();
    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.wait_for("lines on file")) << tmux.text();
    // Help back at its old column shows that the bar was laid out again for 80 columns.
    EXPECT_EQ(row(tmux.text(), 2).find("Help"), 73u);
    tmux.send_keys("F");
    ASSERT_TRUE(tmux.wait_for("Back-up data"));
    tmux.send_keys("x");
    ASSERT_TRUE(tmux.wait_for("status 0")) << tmux.text();
}

}  // namespace
