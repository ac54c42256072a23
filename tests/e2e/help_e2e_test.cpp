// Help / Index in a real terminal (tmux, 80 x 25): the index of the
// program's help file, a topic opened from it, and Esc back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

using e2e::TmuxSession;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";

TEST(HelpInATerminal, TheIndexOpensTopicsAndEscReturnsToTheMenu) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    test_support::TempDir data;
    TmuxSession tmux("TERM=xterm-256color " + kProgram, data.str());
    ASSERT_TRUE(tmux.wait_for("lines on file")) << tmux.text();

    tmux.send_keys("H");
    ASSERT_TRUE(tmux.wait_for("About...")) << tmux.text();
    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for("Help Index")) << tmux.text();
    EXPECT_NE(tmux.text().find("Getting around"), std::string::npos);
    EXPECT_NE(tmux.text().find("Job numbers"), std::string::npos);

    // The fourth topic: job numbers.
    tmux.send_keys("Down Down Down Enter");
    ASSERT_TRUE(tmux.wait_for("Wyy###")) << tmux.text();
    EXPECT_EQ(tmux.text().find("Help Index"), std::string::npos);

    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for("Help Index")) << tmux.text();
    tmux.send_keys("End Enter");
    ASSERT_TRUE(tmux.wait_for("Help / Index lists the topics")) << tmux.text();
    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for("Help Index")) << tmux.text();

    tmux.send_keys("Escape");
    ASSERT_TRUE(tmux.wait_for_gone("Help Index")) << tmux.text();
    EXPECT_NE(tmux.text().find("lines on file"), std::string::npos);
    // Back on the menu bar: File / Exit ends the program.
    tmux.send_keys("F");
    ASSERT_TRUE(tmux.wait_for("Exit")) << tmux.text();
}

}  // namespace
