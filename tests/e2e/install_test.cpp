// An installed copy as a user gets it: cmake --install into a prefix of its
// own, then the installed programs, started from there, in tmux or with no
// terminal at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/status.h"
#include "data/config.h"
#include "installed_files.h"
#include "support/other_user.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::run_command;
using test_support::shell_quote;

// Mode 0555: everyone may read and search, nobody may write. Added to owner_all it makes 0755;
// alone it makes a directory read-only even for its owner.
constexpr fs::perms kReadAndSearch = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// The text inside the frames of the screen's boxes, row after row, so that
// words a box wrapped read on.
std::string box_text(const std::string& screen) {
    std::istringstream rows(screen);
    std::string out;
    for (std::string row; std::getline(rows, row);) {
        // The frame character takes three bytes in UTF-8, hence the 3s below. For a row "│ abc │"
        // first is 0 and last is 8, so the inner text is the 5 bytes from position 3, " abc ". A
        // row with no frame character, or only one, is skipped.
        const std::size_t first = row.find("│");
        const std::size_t last = row.rfind("│");
        if (first == std::string::npos || last == first) continue;
        std::string inner = row.substr(first + 3, last - first - 3);
        // On an all-blank row find_first_not_of gives npos and this erase empties the string; the
        // next search then also gives npos, which plus 1 is 0, so the second erase is harmless.
        inner.erase(0, inner.find_first_not_of(' '));
        inner.erase(inner.find_last_not_of(' ') + 1);
        out += inner + " ";
    }
    return out;
}

// Paths relative to top of everything that is not a directory. Being a set, the result does not
// depend on the order in which the directories are walked.
std::set<std::string> files_under(const fs::path& top) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(top)) {
        if (!e.is_directory()) out.insert(fs::relative(e.path(), top).string());
    }
    return out;
}

// Each test gets an installation of its own in a temporary directory, so a test may remove
// installed files without touching the build tree or another test.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        // 0755, so that the unprivileged user some tests start the program as can reach both the
        // installed programs and the data directories below top.
        fs::permissions(top.path(), fs::perms::owner_all | kReadAndSearch);
        const auto r = run_command(std::string(LW_CMAKE_COMMAND) + " --install " +
                                   shell_quote(LW_BINARY_DIR) + " --prefix " + shell_quote(prefix.string()));
        ASSERT_EQ(r.status, 0) << r.output;
    }

    std::string program(const std::string& name) const { return (prefix / "bin" / name).string(); }

    // The installed ledgerwick in a pane, its exit status shown after it;
    // the settings of the machine's user take no part.
    std::string pane_command(const std::string& as_user = "") const {
        // The prefix as_user applies to env and the program only, not to the echo after it. The
        // shell then becomes a long sleep, which keeps the pane open so that a test can still read
        // the last screen and the "status N" line.
        return as_user + "env XDG_CONFIG_HOME=" + shell_quote((top / "config").string()) +
               " XDG_DATA_HOME=" + shell_quote((top / "user-data").string()) + " TERM=xterm-256color " +
               shell_quote(program("ledgerwick")) + "; echo \"status $?\"; exec sleep 600";
    }

    fs::path make_data_dir() const {
        const fs::path data = top / "data";
        fs::create_directory(data);
        return data;
    }

    // Must stay above prefix, whose initial value is computed from it.
    test_support::TempDir top;
    fs::path prefix = top / "p";
};

TEST_F(Installed, LaysOutTheProgramsCompanionFilesManualPagesAndDocuments) {
    // Equal sets: a file missing from the installation fails, and so does one that
    // e2e::installed_files does not list.
    EXPECT_EQ(files_under(prefix), e2e::installed_files());
    for (const char* name : {"ledgerwick", "lwtool"}) {
        const fs::perms p = fs::status(program(name)).permissions();
        EXPECT_NE(p & fs::perms::others_exec, fs::perms::none) << name;
    }
    EXPECT_EQ(test_support::read_file(prefix / "share" / "ledgerwick" / "FKEY.LST"),
              test_support::read_file(fs::path(LW_SOURCE_DIR) / "share" / "FKEY.LST"));
    EXPECT_EQ(test_support::read_file(prefix / "share" / "ledgerwick" / "PRINTER.DAT"),
              test_support::read_file(fs::path(LW_BINARY_DIR) / "app" / "PRINTER.DAT"));
}

TEST_F(Installed, HelpVersionAndBadArgumentsNeedNoTerminal) {
    if (!test_support::have_program("setsid")) GTEST_SKIP() << "setsid (util-linux) is not installed";
    struct Case {
        const char* program;
        const char* args;
        int status;
        const char* shows;
    };
    for (const Case& c : {
             Case{"ledgerwick", "--version", 0, "ledgerwick 1.2f\n"},
             Case{"ledgerwick", "--help", 0, "usage: ledgerwick [/M] [--help] [--version]\n"},
             Case{"ledgerwick", "-h", 0, "  --version  show the version and exit\n"},
             Case{"ledgerwick", "--colour", 2, "ledgerwick: unknown argument '--colour'\nusage: ledgerwick"},
             // Without those it wants the terminal that is not there.
             Case{"ledgerwick", "/M", 1, "ledgerwick: cannot open the terminal"},
             Case{"lwtool", "--version", 0, "lwtool (Ledgerwick) 1.2f\n"},
             Case{"lwtool", "--help", 0, "usage: lwtool check DIR\n"},
             Case{"lwtool", "--colour", 2, "usage: lwtool check DIR\n"},
         }) {
        // setsid: a session of its own, so no controlling terminal at all.
        const auto r =
            run_command("setsid -w " + shell_quote(program(c.program)) + " " + c.args + " </dev/null");
        // With -w setsid waits for the program and passes on its exit status; without it the
        // status could be setsid's own. The cases expect 0 for help and version, 2 for an argument
        // not known and 1 for a terminal that cannot be opened.
        EXPECT_EQ(r.status, c.status) << c.program << " " << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.shows), std::string::npos) << c.program << " " << c.args << "\n"
                                                             << r.output;
    }
}

// The installed lwtool finds the printer definitions where the installed
// program does (../share/ledgerwick/), so its reports are the build tree's
// byte for byte, printer codes and all; without them a report that needs
// them fails with the reason and writes nothing.
TEST_F(Installed, LwtoolReportsWithTheInstalledPrinterDefinitions) {
    const fs::path data = make_data_dir();
    const std::string built = std::string(LW_BINARY_DIR) + "/app/lwtool";
    // The sample comes from the build tree's lwtool, so both programs report on the same data and
    // only the reporting is compared.
    ASSERT_EQ(run_command(shell_quote(built) + " sample " + shell_quote(data.string()) + " 300 5").status, 0);
    {
        // A 9-pin printer with Pica for the reports and Condensed 17 cpi
        // for the 210-column Work report, as Preferences/Printer sets it.
        test_support::ChangeDir cd{data};
        // program_config is shared by the whole test process, so it starts from the defaults here
        // and is reset again after the save, lest a later test inherit this printer. save_config
        // takes no path, hence the change of directory for this block only.
        data::reset_config();
        data::program_config.printer = 1;
        data::program_config.printer_id = "EP9080";
        data::program_config.port = 1;
        data::program_config.title_font.record = 2;
        data::program_config.report_font.record = 2;
        data::program_config.wide_font.record = 4;
        ASSERT_EQ(data::save_config(), base::Status::kOk);
        data::reset_config();
    }
    const std::string reports[] = {"work " + shell_quote(data.string()) + " --type combined",
                                   "daily " + shell_quote(data.string())};
    // args comes already quoted for the shell and is put in as it is. The fixed date keeps the two
    // programs' outputs alike even when midnight passes between the runs.
    const auto report = [&](const std::string& lwtool, const std::string& args, const fs::path& out) {
        return run_command(shell_quote(lwtool) + " report " + args + " --date 06/15/2026 --out " +
                           shell_quote(out.string()));
    };
    for (const std::string& args : reports) {
        SCOPED_TRACE(args);
        const auto from_build = report(built, args, top / "built.txt");
        const auto installed = report(program("lwtool"), args, top / "installed.txt");
        ASSERT_EQ(from_build.status, 0) << from_build.output;
        EXPECT_EQ(installed.status, 0) << installed.output;
        EXPECT_EQ(installed.output, "");
        const std::string bytes = test_support::read_file(top / "built.txt");
        // ESC @, the printer's reset code, shows that the definitions were really used. Without
        // this check two reports that both lacked printer codes would compare equal.
        EXPECT_NE(bytes.find("\x1B@"), std::string::npos) << "the printer's own codes";
        EXPECT_EQ(test_support::read_file(top / "installed.txt"), bytes);
    }
    // Only after the first loop, which needs the file. This is the installed copy; the build tree
    // keeps its own.
    fs::remove(prefix / "share" / "ledgerwick" / "PRINTER.DAT");
    for (const std::string& args : reports) {
        SCOPED_TRACE(args);
        // A name not used by the runs above, so that a file found here could only come from the
        // failed report.
        const fs::path out = top / "without.txt";
        const auto r = report(program("lwtool"), args, out);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("PRINTER.DAT could not be read"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("nothing was written"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(out));
    }
}

// The check for tmux comes before the installation, so a skipped test does not spend time on
// installing.
class InstalledInTmux : public Installed {
protected:
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed";
        Installed::SetUp();
    }
};

TEST_F(InstalledInTmux, StartsInAFreshDataDirectoryAndShowsTheDesktop) {
    const fs::path data = make_data_dir();
    e2e::TmuxSession tmux(pane_command(), data.string());
    ASSERT_TRUE(tmux.wait_for("lines on file")) << tmux.text();
    EXPECT_NE(tmux.text().find("File  Jobs  Reports  Preferences"), std::string::npos) << tmux.text();
    tmux.send_keys("F");
    ASSERT_TRUE(tmux.wait_for("Back-up data")) << tmux.text();
    tmux.send_keys("End");
    tmux.send_keys("Enter");
    // Seeing the status also means that the program has ended, so the files looked at below are in
    // their final state.
    ASSERT_TRUE(tmux.wait_for("status 0")) << tmux.text();
    for (const char* name :
         {"Config.KTB", "Jobs.KTB", "JobNdx.KTB", "JobNos.KTB", "JobDate.KTB", "YTD.KTB", "YTDndx.KTB"}) {
        EXPECT_TRUE(fs::exists(data / name)) << name;
    }
    // The installed lwtool reads what the installed program wrote.
    const auto check = run_command(shell_quote(program("lwtool")) + " check " + shell_quote(data.string()));
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST_F(InstalledInTmux, WithoutFkeyListItNamesTheDirectoriesItSearched) {
    fs::remove(prefix / "share" / "ledgerwick" / "FKEY.LST");
    e2e::TmuxSession tmux(pane_command(), make_data_dir().string());
    ASSERT_TRUE(tmux.wait_for("Looked for in")) << tmux.text();
    // The message is wider than the box, so it can only be searched for once its wrapped rows are
    // joined.
    const std::string shown = box_text(tmux.text());
    EXPECT_NE(shown.find("FKEY.LST is not on the disk. Try re-installing from floppy disk. Looked for in " +
                         prefix.string() + "/bin/ and " + prefix.string() + "/share/ledgerwick/."),
              std::string::npos)
        << shown;
    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for("status 1")) << tmux.text();
}

// A data directory the user may not write in is named with the reason, and
// the program stops before it writes anything.
TEST_F(InstalledInTmux, ADataDirectoryThatCannotBeWrittenIsSaidSoAndLeftAlone) {
    struct Case {
        const char* what;
        bool own;  // the unprivileged user's directory, else root's
        const char* reason;
    };
    for (const Case& c : {
             Case{"read-only", true, "it is read-only."},
             Case{"another user's", false, "it belongs to the user root."},
         }) {
        if (!c.own && !test_support::running_as_root()) {
            // A user cannot make another user's directory; access_checks_test
            // covers the words with the root directory.
            continue;
        }
        // The case's name serves as the directory's name, which keeps the two cases apart under
        // the same top.
        const fs::path data = top / c.what;
        fs::create_directory(data);
        if (c.own) test_support::give_to_unprivileged_user(data.string());
        // Both directories get mode 0555, so the owner is what differs between the cases, and the
        // reason shown has to follow from it. The owner is changed first, while the mode is still
        // the default one.
        fs::permissions(data, kReadAndSearch);
        // Root may write whatever the mode bits say, so the program has to run as a user without
        // that right for the refusal to appear.
        e2e::TmuxSession tmux(pane_command(test_support::unprivileged_command_prefix()), data.string());
        ASSERT_TRUE(tmux.wait_for("cannot be written")) << c.what << "\n" << tmux.text();
        const std::string shown = box_text(tmux.text());
        EXPECT_NE(shown.find("The data directory " + data.string() + " cannot be written: " + c.reason),
                  std::string::npos)
            << c.what << "\n"
            << shown;
        // A directory without write permission must not be mistaken for a job book that someone
        // else has open.
        EXPECT_EQ(shown.find("in use by another program"), std::string::npos) << shown;
        tmux.send_keys("Enter");
        ASSERT_TRUE(tmux.wait_for("status 1")) << c.what << "\n" << tmux.text();
        // Looked at only after the exit status is shown, so a file written on the way out would be
        // found too.
        EXPECT_TRUE(fs::is_empty(data)) << c.what;
    }
}

// The pages as man shows them, 80 columns wide.
std::string rendered(const fs::path& page, test_support::CommandRun* warnings = nullptr) {
    const std::string man = "MANWIDTH=80 man -P cat ";
    const std::string file = " -l " + shell_quote(page.string());
    // The order of the redirections matters: stderr is first sent to where stdout goes, and only
    // then is stdout dropped, so the output holds the warnings alone. The page is formatted a
    // second time below for its text.
    if (warnings) *warnings = run_command(man + "--warnings" + file + " 2>&1 >/dev/null");
    return run_command(man + file + " 2>/dev/null").output;
}

class InstalledManualPages : public Installed {
protected:
    void SetUp() override {
        if (!test_support::have_program("man")) GTEST_SKIP() << "man (man-db) is not installed";
        Installed::SetUp();
    }
    fs::path page(const std::string& name, int section) const {
        // For example, page("lwtool", 1) is share/man/man1/lwtool.1.gz under the prefix.
        return prefix / "share" / "man" / ("man" + std::to_string(section)) /
               (name + "." + std::to_string(section) + ".gz");
    }
};

TEST_F(InstalledManualPages, EachPageRendersWithoutWarnings) {
    // The first entry fixes the element type of the list, which lets the others be plain braces.
    for (const auto& [name, section] : {std::pair{"ledgerwick", 1}, {"lwtool", 1}, {"ledgerwick.ini", 5}}) {
        test_support::CommandRun warnings;
        const std::string text = rendered(page(name, section), &warnings);
        EXPECT_EQ(warnings.status, 0) << name;
        EXPECT_EQ(warnings.output, "") << name;
        EXPECT_NE(text.find("NAME"), std::string::npos) << name;
        EXPECT_NE(text.find("Ledgerwick 1.2f"), std::string::npos) << name;
    }
}

// Every option and command that --help lists is in the manual page.
TEST_F(InstalledManualPages, EveryOptionOfTheHelpIsInTheProgramsPage) {
    // Exactly two blanks and then a word: a line indented further, such as a wrapped description,
    // does not match. From "  --version  show the version and exit" it takes "--version".
    const std::regex option_line("^  (\\S+)");
    for (const char* name : {"ledgerwick", "lwtool"}) {
        const std::string text = rendered(page(name, 1));
        std::istringstream help(run_command(shell_quote(program(name)) + " --help").output);
        int options = 0;
        for (std::string line; std::getline(help, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, option_line)) continue;
            std::string word = m[1].str();
            // Where a short and a long form share a line, as in "-h, --help", the word taken is
            // "-h," and the comma has to go. The pattern needs at least one character, so word is
            // not empty here.
            if (word.back() == ',') word.pop_back();
            ++options;
            EXPECT_NE(text.find(word), std::string::npos) << name << ": " << word;
        }
        // Guards against a change in the layout of --help that would leave the loop with nothing
        // to check.
        EXPECT_GE(options, 3) << name << ": no option lines in --help";
        EXPECT_NE(text.find("EXIT STATUS"), std::string::npos) << name;
    }
}

// docs/usage.md's table of settings, and ledgerwick.ini(5), name the same keys.
TEST_F(InstalledManualPages, EverySettingsKeyOfTheUsageDocumentIsInTheSettingsPage) {
    std::ifstream usage(fs::path(LW_SOURCE_DIR) / "docs" / "usage.md");
    const std::regex key("`([a-z_0-9]+)`");
    const std::string text = rendered(page("ledgerwick.ini", 5));
    int keys = 0;
    bool in_table = false;
    for (std::string line; std::getline(usage, line);) {
        // The table runs from its header row to the first line that does not start with a bar, so
        // other tables in the document are left out. The header and the ruled line below it fail
        // the test for a backquote that follows.
        if (line.rfind("| Key |", 0) == 0)
            in_table = true;
        else if (in_table && line.rfind("|", 0) != 0)
            in_table = false;
        if (!in_table || line.rfind("| `", 0) != 0) continue;
        // The first cell only, without its bars: "| `store` | ..." gives " `store` ". Backquoted
        // words in the later cells, such as values, are thus not taken for keys.
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        // One cell may name several keys, and each is looked up. The iterator refers to cell,
        // which has to live as long as the loop.
        for (std::sregex_iterator it(cell.begin(), cell.end(), key), end; it != end; ++it) {
            ++keys;
            // The word boundaries keep a key from being found inside a longer one: an underscore
            // counts as part of a word, so "port" would not match in "port_name". Keys hold only
            // small letters, digits and underscores, so they need no escaping in the pattern.
            EXPECT_TRUE(std::regex_search(text, std::regex("\\b" + (*it)[1].str() + "\\b")))
                << (*it)[1].str();
        }
    }
    // If the document cannot be opened or its header row is worded differently, the loop finds no
    // keys and the test fails here instead of passing unchecked.
    EXPECT_GE(keys, 9) << "the settings table of docs/usage.md was not read";
}

}  // namespace
