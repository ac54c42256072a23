// The program in a real xterm, as a new user has it: a virtual X display, keys
// and the mouse through xdotool, the screen read back through xterm's own dump
// and, for the cursor, a screenshot. Each test starts its own display and
// xterm and ends them after.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xterm_session.h"

namespace {

using e2e::Pane;
using e2e::XtermSession;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";
const std::string kTool = std::string(LW_BINARY_DIR) + "/app/lwtool";

// Asks the terminal about the modes and colours the program may change: the
// meta key modes, the mouse modes, the alternate screen, the cursor, the
// cursor colour and two palette entries; its answers go to the file. The
// answer to the last question (DA) ends with "c": the answers are all there.
// A busy machine may take its time with the first answer.
const std::string kReport =
    "report() { stty raw -echo min 0 time 50; "
    "printf '\\033[?1036$p\\033[?1039$p\\033[?1000$p\\033[?1002$p\\033[?1006$p\\033[?1049$p\\033[?25$p"
    "\\033]12;?\\007\\033]4;7;?\\007\\033]4;15;?\\007\\033[c'; "
    "first=$(dd bs=1 count=1 2>/dev/null); stty min 0 time 5; { printf '%s' \"$first\"; cat; } > \"$1\"; "
    "stty sane; }; ";

// The palette entries the program uses for the PC's colours in 256 colours.
constexpr int kPcBlack = 16, kPcGrey = 248, kPcWhite = 231;

// Row and column (1-based) where text starts on the screen, or {0, 0}.
std::pair<int, int> find_text(const Pane& pane, const std::string& text) {
    for (int r = 1; r <= static_cast<int>(pane.size()); ++r) {
        const auto& cells = pane[static_cast<std::size_t>(r - 1)];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            std::string run;
            for (std::size_t k = c; k < cells.size() && run.size() < text.size(); ++k) run += cells[k].ch;
            if (run == text) return {r, static_cast<int>(c) + 1};
        }
    }
    return {0, 0};
}

const e2e::Style& style_at(const Pane& pane, int row, int col) {
    static const e2e::Style kNone;
    if (row < 1 || row > static_cast<int>(pane.size())) return kNone;
    const auto& cells = pane[static_cast<std::size_t>(row - 1)];
    return col >= 1 && col <= static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(col - 1)].style
                                                             : kNone;
}

class Xterm : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = e2e::missing_x_tools();
        if (!missing.empty()) GTEST_SKIP() << missing << " not installed (scripts/setup.sh installs them)";
        const std::string sample = kTool + " sample " + data.str() + " 8 >/dev/null";
        ASSERT_EQ(std::system(sample.c_str()), 0);
    }

    // Starts the program in a new xterm, with the terminal's answers written
    // before it starts and after it ends.
    std::unique_ptr<XtermSession> start(const e2e::XtermOptions& options = {}) {
        const std::string before = (work / "before").string(), after = (work / "after").string();
        const std::string command = kReport + "export XDG_CONFIG_HOME=" + (work / "config").string() +
                                    " XDG_DATA_HOME=" + (work / "share").string() + "; report " + before +
                                    "; " + kProgram + " & echo $! > " + (work / "pid").string() +
                                    "; wait $!; echo \"status $?\"; report " + after +
                                    "; echo reported; exec sleep 600";
        auto session = std::make_unique<XtermSession>(command, data.str(), options);
        if (session->ok() && !session->wait_for("lines on file")) ADD_FAILURE() << session->text();
        return session;
    }

    // Jobs / General Information, by Alt+J.
    static void open_general_information(XtermSession& x) {
        x.key("alt+j");
        ASSERT_TRUE(x.wait_for("Costs & Estimates")) << "Alt+J opens the Jobs menu\n" << x.text();
        x.key("Return");
        ASSERT_TRUE(x.wait_for("Job General Information")) << x.text();
    }

    // Its Find box, whose field shows the cursor.
    static void open_find(XtermSession& x) {
        x.key("F10");
        ASSERT_TRUE(x.wait_for("Job Code")) << x.text();
    }

    // Back from the Find box to the menu bar, and File/Exit.
    static void leave_by_the_menu(XtermSession& x) {
        x.key("Escape");
        x.key("Escape");
        ASSERT_TRUE(x.wait_until([](const Pane& p) { return find_text(p, "Job General").first == 0; }))
            << x.text();
        x.key("alt+f");
        ASSERT_TRUE(x.wait_for("Back-up data")) << x.text();
        x.key("End");
        x.key("Return");
        ASSERT_TRUE(x.wait_for("status 0")) << x.text();
    }

    // The terminal's answers before the program and after it, once it has ended.
    void expect_terminal_as_before(XtermSession& x, const std::string& what) {
        ASSERT_TRUE(x.wait_for("reported")) << what << "\n" << x.text();
        const std::string before = test_support::read_file(work / "before");
        const std::string after = test_support::read_file(work / "after");
        EXPECT_EQ(before.substr(before.empty() ? 0 : before.size() - 1), "c")
            << what << ": all answers before";
        EXPECT_EQ(after.substr(after.empty() ? 0 : after.size() - 1), "c") << what << ": all answers after";
        EXPECT_NE(before.find("\x1b[?1036;"), std::string::npos) << what << ": the terminal answered";
        EXPECT_NE(before.find("\x1b]12;rgb:"), std::string::npos) << what << ": the cursor colour was told";
        EXPECT_EQ(after, before) << what;
    }

    test_support::TempDir data;
    test_support::TempDir work;
};

// The drop-down follows the mouse without waiting for another event: a press
// on a title shows its items and lights the title, a drag lights the item
// under the pointer, a release on an item shows its screen.
TEST_F(Xterm, MenuKeepsUpWithThePointer) {
    auto x = start();
    if (x->no_display()) GTEST_SKIP() << x->why();
    ASSERT_TRUE(x->ok()) << x->why();
    x->press(2, 9);
    EXPECT_TRUE(x->wait_until([](const Pane& p) {
        return find_text(p, "General Information").first == 4 && style_at(p, 2, 10).bg == kPcBlack &&
               style_at(p, 2, 4).bg == kPcGrey;
    })) << "the Jobs items and its lit title at once\n"
        << x->text();
    x->move(5, 12);
    EXPECT_TRUE(x->wait_until([](const Pane& p) { return style_at(p, 5, 12).bg == kPcBlack; }))
        << "Costs & Estimates lit\n"
        << x->text();
    x->release(5, 12);
    EXPECT_TRUE(x->wait_for("Job Costs & Estimates")) << x->text();
    x->key("Escape");
}

// PC colours on a 256-colour xterm, Alt+J in a default xterm (which sends meta
// characters unless asked for Esc), a click on No in the delete question, the
// cursor in the colour of its cell, and the terminal as before at the end.
TEST_F(Xterm, ColoursAltAndTheDeleteQuestion) {
    auto x = start();
    if (x->no_display()) GTEST_SKIP() << x->why();
    ASSERT_TRUE(x->ok()) << x->why();
    Pane first = x->screen();
    // The bar: black on the PC's grey, the hot J in the PC's white (contrast
    // about 2.3:1; xterm's own 7 and 15 give 1.27:1).
    EXPECT_EQ(style_at(first, 2, 9).fg, kPcWhite) << x->text();
    EXPECT_EQ(style_at(first, 2, 9).bg, kPcGrey);
    EXPECT_EQ(style_at(first, 2, 10).fg, kPcBlack);
    const std::string jobs_on_file = e2e::row_text(first, 25).substr(0, 22);

    ASSERT_NO_FATAL_FAILURE(open_general_information(*x));
    x->key("Delete");
    ASSERT_TRUE(x->wait_for("Permanently delete")) << x->text();
    const auto [row, col] = find_text(x->screen(), "No ");
    ASSERT_GT(row, 0) << x->text();
    x->press(row, col);
    x->release(row, col);
    EXPECT_TRUE(x->wait_until([](const Pane& p) { return find_text(p, "Permanently").first == 0; }))
        << x->text();
    EXPECT_NE(x->text().find(jobs_on_file), std::string::npos) << "no job was deleted\n" << x->text();

    // Find: the cursor stands in the job code field, grey on black, drawn in
    // the PC's grey itself (#AAAAAA, which the text's palette entry is not).
    ASSERT_NO_FATAL_FAILURE(open_find(*x));
    const auto [code_row, code_col] = find_text(x->screen(), "Job Code ");
    ASSERT_GT(code_row, 0) << x->text();
    int cursor_cells = 0;
    for (const auto& cell : x->pixels(code_row, code_col + 9, code_col + 16)) {
        bool grey = false;
        for (std::uint32_t p : cell) grey = grey || p == 0xAAAAAA;
        cursor_cells += grey;
    }
    EXPECT_EQ(cursor_cells, 1) << "one cell of the field shows the cursor in #AAAAAA";
    ASSERT_NO_FATAL_FAILURE(leave_by_the_menu(*x));
    expect_terminal_as_before(*x, "File/Exit");
}

// Whatever the terminal's own meta key setting, it is the same after the
// program, which ended by its menu or by a signal.
TEST_F(Xterm, EveryWayOutLeavesTheTerminalAsItWas) {
    struct Way {
        const char* what;
        std::vector<std::string> resources;
        bool by_signal;
    };
    const Way ways[] = {
        {"File/Exit, a default xterm", {}, false},
        {"SIGTERM, a default xterm", {}, true},
        {"File/Exit, meta sends Esc already", {"XTerm*metaSendsEscape: true"}, false},
        {"SIGTERM, meta sends Esc already", {"XTerm*metaSendsEscape: true"}, true},
    };
    for (const Way& w : ways) {
        auto x = start({.resources = w.resources});
        if (x->no_display()) GTEST_SKIP() << x->why();
        ASSERT_TRUE(x->ok()) << w.what << ": " << x->why();
        // The Find field shows the cursor, so its colour has been changed.
        ASSERT_NO_FATAL_FAILURE(open_general_information(*x));
        ASSERT_NO_FATAL_FAILURE(open_find(*x));
        if (w.by_signal) {
            const int pid = std::atoi(test_support::read_file(work / "pid").c_str());
            ASSERT_GT(pid, 0);
            kill(pid, SIGTERM);
            ASSERT_TRUE(x->wait_for("status 143")) << w.what << "\n" << x->text();
        } else {
            ASSERT_NO_FATAL_FAILURE(leave_by_the_menu(*x));
        }
        expect_terminal_as_before(*x, w.what);
        const bool meta_was_on = !w.resources.empty();
        EXPECT_NE(
            test_support::read_file(work / "after").find(meta_was_on ? "\x1b[?1036;1$y" : "\x1b[?1036;2$y"),
            std::string::npos)
            << w.what;
    }
}

}  // namespace
