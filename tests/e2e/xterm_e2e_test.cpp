// The program in a real xterm, as a new user has it: a virtual X display, keys
// and the mouse through xdotool, the screen read back through xterm's own dump
// and, for the cursor and the colours, a screenshot; and in st and
// rxvt-unicode, read back through screenshots and the files alone. Each test
// starts its own display and terminal and ends them after.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "session_tools.h"
#include "support/temp_dir.h"
#include "xterm_session.h"

namespace {

using e2e::Pane;
using e2e::XtermSession;

const std::string kProgram = std::string(LW_BINARY_DIR) + "/app/ledgerwick";
const std::string kTool = std::string(LW_BINARY_DIR) + "/app/lwtool";

// Asks the terminal about the modes and colours the program may change: the
// meta key modes, the mouse modes, the alternate screen, the cursor, its
// blinking and shape (DECRQM 12, DECRQSS " q"), the cursor colour and two
// palette entries; its answers go to the file, then the terminal's settings
// (stty -g) on a line of their own. The answer to the last question (DA)
// ends with "c": the answers are all there. A busy machine may take its time
// with the first answer.
const std::string kReport =
    "report() { saved=$(stty -g); stty raw -echo min 0 time 50; "
    "printf '\\033[?1036$p\\033[?1039$p\\033[?1000$p\\033[?1002$p\\033[?1006$p\\033[?1049$p\\033[?25$p"
    "\\033[?12$p\\033P$q q\\033\\\\\\033]12;?\\007\\033]4;7;?\\007\\033]4;15;?\\007\\033[c'; "
    "first=$(dd bs=1 count=1 2>/dev/null); stty min 0 time 5; { printf '%s' \"$first\"; cat; } > \"$1\"; "
    "stty \"$saved\"; printf '\\nstty %s\\n' \"$saved\" >> \"$1\"; }; ";

// The answers of a report file and the terminal settings after them.
std::pair<std::string, std::string> answers_and_settings(const std::string& report) {
    const std::size_t at = report.rfind("\nstty ");
    if (at == std::string::npos) return {report, ""};
    return {report.substr(0, at), report.substr(at + 1)};
}

double luminance(std::uint32_t rgb) {
    auto linear = [](std::uint32_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

std::uint32_t most_common(const std::vector<std::uint32_t>& cell) {
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t p : cell) ++counts[p];
    std::uint32_t best = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most) best = colour, most = n;
    return best;
}

// The two colours of a cell: its background, the colour that fills it most,
// and its letter's, the one that stands out from it most.
std::pair<std::uint32_t, std::uint32_t> cell_colours(const std::vector<std::uint32_t>& cell) {
    const std::uint32_t background = most_common(cell);
    const double bg = luminance(background);
    std::uint32_t letter = background;
    for (std::uint32_t p : cell)
        if (std::abs(luminance(p) - bg) > std::abs(luminance(letter) - bg)) letter = p;
    return {background, letter};
}

double letter_contrast(const std::vector<std::uint32_t>& cell) {
    const auto [background, letter] = cell_colours(cell);
    const double a = luminance(background), b = luminance(letter);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Whether the cell at (row, col) shows the text cursor, against the cell after
// it, which has the same colours: as a block, the cell's colours differ from
// that one's (terminals draw the letter under a block in other colours too);
// as an underline, a row of pixels across the cell (all but an edge pixel) is
// of a colour the cell beside it has nowhere.
bool cursor_at(XtermSession& x, int row, int col) {
    const auto cells = x.pixels(row, col, col + 1);
    const auto colours = cell_colours(cells[0]);
    const auto beside = cell_colours(cells[1]);
    // Letters differ in how they are smoothed: only a clearly other colour counts.
    if (colours.first != beside.first || std::abs(luminance(colours.second) - luminance(beside.second)) > 0.1)
        return true;
    const std::set<std::uint32_t> beside_colours(cells[1].begin(), cells[1].end());
    const std::size_t width = static_cast<std::size_t>(x.cell_width());
    for (std::size_t y = 0; width > 1 && (y + 1) * width <= cells[0].size(); ++y) {
        std::map<std::uint32_t, std::size_t> counts;
        for (std::size_t i = 0; i < width; ++i) ++counts[cells[0][y * width + i]];
        for (const auto& [colour, n] : counts)
            if (n + 1 >= width && !beside_colours.contains(colour)) return true;
    }
    return false;
}

// The menu bar is up: its grey (the PC's, or the 256-colour ramp's nearest).
bool menu_bar_shown(XtermSession& x) {
    const std::uint32_t bar = most_common(x.pixels(2, 10, 10)[0]);
    return bar == 0xAAAAAA || bar == 0xA8A8A8;
}

// The hot letter J of the bar against the bar: at least the 2.3:1 of the PC's
// own colours.
void expect_hot_letters_readable(XtermSession& x, const std::string& what) {
    EXPECT_GE(letter_contrast(x.pixels(2, 9, 9)[0]), 2.3) << what << ": the J of Jobs on the bar";
    EXPECT_GE(letter_contrast(x.pixels(2, 15, 15)[0]), 2.3) << what << ": the R of Reports";
}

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
        make_sample();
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

    void make_sample() const {
        const std::string sample = kTool + " sample " + data.str() + " 8 >/dev/null";
        ASSERT_EQ(std::system(sample.c_str()), 0);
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

    // The terminal's answers before the program and after it, once it has
    // ended, and its settings; xterm answers every question.
    void expect_terminal_as_before(XtermSession& x, const std::string& what) {
        ASSERT_TRUE(x.wait_for("reported")) << what << "\n" << x.text();
        expect_reports_equal(what, true);
    }

    void expect_reports_equal(const std::string& what, bool xterm) {
        const auto [before, before_stty] = answers_and_settings(test_support::read_file(work / "before"));
        const auto [after, after_stty] = answers_and_settings(test_support::read_file(work / "after"));
        EXPECT_EQ(before.substr(before.empty() ? 0 : before.size() - 1), "c")
            << what << ": all answers before";
        EXPECT_EQ(after.substr(after.empty() ? 0 : after.size() - 1), "c") << what << ": all answers after";
        if (xterm) {
            EXPECT_NE(before.find("\x1b[?1036;"), std::string::npos) << what << ": the terminal answered";
            EXPECT_NE(before.find("\x1b]12;rgb:"), std::string::npos)
                << what << ": the cursor colour was told";
            EXPECT_NE(before.find("\x1bP1$r"), std::string::npos) << what << ": the cursor shape was told";
        }
        EXPECT_EQ(after, before) << what;
        EXPECT_FALSE(before_stty.empty()) << what;
        EXPECT_EQ(after_stty, before_stty) << what << ": the terminal's settings";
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
        int signal;  // 0: File/Exit
        const char* term = "xterm-256color";
    };
    const Way ways[] = {
        {"File/Exit, a default xterm", {}, 0},
        {"SIGTERM, a default xterm", {}, SIGTERM},
        {"File/Exit, meta sends Esc already", {"XTerm*metaSendsEscape: true"}, 0},
        {"SIGTERM, meta sends Esc already", {"XTerm*metaSendsEscape: true"}, SIGTERM},
        {"SIGHUP, TERM=xterm", {}, SIGHUP, "xterm"},
    };
    for (const Way& w : ways) {
        auto x = start({.term = w.term, .resources = w.resources});
        if (x->no_display()) GTEST_SKIP() << x->why();
        ASSERT_TRUE(x->ok()) << w.what << ": " << x->why();
        // The Find field shows the cursor, so its colour has been changed.
        ASSERT_NO_FATAL_FAILURE(open_general_information(*x));
        ASSERT_NO_FATAL_FAILURE(open_find(*x));
        if (w.signal != 0) {
            const int pid = std::atoi(test_support::read_file(work / "pid").c_str());
            ASSERT_GT(pid, 0);
            kill(pid, w.signal);
            ASSERT_TRUE(x->wait_for("status " + std::to_string(128 + w.signal))) << w.what << "\n"
                                                                                 << x->text();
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

namespace {

// Debian's xterm starts as TERM=xterm, 8 colours: it says what it is, so the
// bar's hot letters are in the PC's white on its grey, readable; the text
// cursor shows only in a field; the terminal is as before at the end.
TEST_F(Xterm, DefaultXtermReadsAndShowsTheCursorOnlyInAField) {
    auto x = start({.term = "xterm", .resources = {}});
    if (x->no_display()) GTEST_SKIP() << x->why();
    ASSERT_TRUE(x->ok()) << x->why();
    const Pane first = x->screen();
    EXPECT_EQ(style_at(first, 2, 9).fg, kPcWhite) << x->text();
    EXPECT_EQ(style_at(first, 2, 9).bg, kPcGrey);
    expect_hot_letters_readable(*x, "TERM=xterm");
    EXPECT_FALSE(cursor_at(*x, 1, 1)) << "no cursor under the title";
    ASSERT_NO_FATAL_FAILURE(open_general_information(*x));
    ASSERT_NO_FATAL_FAILURE(open_find(*x));
    EXPECT_TRUE(cursor_at(*x, 10, 26)) << "the cursor in the job code field";
    EXPECT_FALSE(cursor_at(*x, 10, 27)) << "and there alone";
    ASSERT_NO_FATAL_FAILURE(leave_by_the_menu(*x));
    expect_terminal_as_before(*x, "TERM=xterm, File/Exit");
}

// st and rxvt-unicode as Debian installs them, read through screenshots and
// the files: the program runs twice, adding a job with Ins and ending by its
// menu, then deleting the job with Del and ending by SIGHUP; the terminal is
// as before at the end.
class RealTerminal : public Xterm, public ::testing::WithParamInterface<e2e::TerminalProgram> {
protected:
    void SetUp() override {
        const std::string missing = e2e::missing_x_tools(GetParam());
        if (!missing.empty()) GTEST_SKIP() << missing << " not installed (scripts/setup.sh installs them)";
        make_sample();
    }

    // One run of the program, its status into the file `name` once it ends.
    std::string run(const std::string& name) const {
        const std::string pid = (work / "pid").string();
        return kProgram + " & echo $! > " + pid + ".part; mv " + pid + ".part " + pid +
               "; wait $!; echo \"status $?\" > " + (work / name).string() + "; rm -f " + pid + "; ";
    }

    std::string jobs_csv(const std::string& name) const {
        return kTool + " export jobs . --out " + (work / name).string() + "; ";
    }

    std::string status_of(const std::string& name) const {
        std::string s;
        e2e::eventually(
            [&] {
                s = test_support::read_file(work / name);
                return !s.empty();
            },
            20'000);
        return s.substr(0, s.find('\n'));
    }

    static void keys(XtermSession& x, const std::string& names) {
        x.key(names);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
};

TEST_P(RealTerminal, AddWithInsDeleteWithDelColoursCursorAndTheWayOut) {
    const std::string what = e2e::program_name(GetParam());
    const std::string command =
        kReport + "export XDG_CONFIG_HOME=" + (work / "config").string() +
        " XDG_DATA_HOME=" + (work / "share").string() + "; report " + (work / "before").string() + "; " +
        run("first") + jobs_csv("added.csv") + run("second") + jobs_csv("deleted.csv") + "report " +
        (work / "after").string() + "; touch " + (work / "reported").string() + "; exec sleep 600";
    XtermSession x(command, data.str(), {.program = GetParam(), .resources = {}});
    if (x.no_display()) GTEST_SKIP() << x.why();
    ASSERT_TRUE(x.ok()) << x.why();

    ASSERT_TRUE(e2e::eventually([&] { return menu_bar_shown(x); }, 20'000)) << what << ": the menu bar";
    expect_hot_letters_readable(x, what);
    EXPECT_FALSE(cursor_at(x, 1, 1)) << what << ": no cursor under the title";
    keys(x, "alt+j");
    keys(x, "Return");
    keys(x, "F10");
    EXPECT_TRUE(e2e::eventually([&] { return cursor_at(x, 10, 26); })) << what << ": the cursor in the field";
    EXPECT_FALSE(cursor_at(x, 10, 27)) << what << ": and there alone";
    keys(x, "Escape");
    keys(x, "Insert");
    keys(x, "Return");
    keys(x, "n e w space j o b Return");
    keys(x, "L F1");
    keys(x, "Escape");
    keys(x, "alt+f");
    keys(x, "End Return");
    ASSERT_EQ(status_of("first"), "status 0") << what;

    std::string added;
    ASSERT_TRUE(e2e::eventually([&] {
        added = test_support::read_file(work / "added.csv");
        return !added.empty();
    }));
    const std::size_t line = added.find(",0,new job,L,");
    ASSERT_NE(line, std::string::npos) << what << ": Ins added the job\n" << added;
    const std::string code = added.substr(added.rfind('\n', line) + 1, 6);

    ASSERT_TRUE(e2e::eventually([&] { return menu_bar_shown(x); }, 20'000)) << what << ": the second run";
    keys(x, "alt+j");
    keys(x, "Return");
    keys(x, "F10");
    std::string typed;
    for (char c : code) typed += std::string(typed.empty() ? "" : " ") + c;
    keys(x, typed + " Return");
    keys(x, "Delete");
    keys(x, "y");
    keys(x, "Escape");
    const int pid = std::atoi(test_support::read_file(work / "pid").c_str());
    ASSERT_GT(pid, 0);
    kill(pid, SIGHUP);
    ASSERT_EQ(status_of("second"), "status 129") << what;
    ASSERT_TRUE(e2e::eventually([&] { return std::filesystem::exists(work / "reported"); }, 20'000)) << what;
    const std::string deleted = test_support::read_file(work / "deleted.csv");
    EXPECT_EQ(deleted.find(code + ",0,"), std::string::npos) << what << ": Del deleted " << code << "\n"
                                                             << deleted;
    EXPECT_NE(deleted.find("job number"), std::string::npos) << what << ": the jobs were exported";
    expect_reports_equal(what, false);
}

INSTANTIATE_TEST_SUITE_P(StAndRxvtUnicode, RealTerminal,
                         ::testing::Values(e2e::TerminalProgram::kSt, e2e::TerminalProgram::kRxvtUnicode),
                         [](const auto& param_info) {
                             return std::string(
                                 param_info.param == e2e::TerminalProgram::kSt ? "St" : "RxvtUnicode");
                         });

}  // namespace
