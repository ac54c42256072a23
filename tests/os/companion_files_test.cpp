/*
 * Checks how the program directory is chosen between the directory of the executable and
 * share/ledgerwick beside its bin directory. The choice falls on the first of the two that holds a
 * file FKEY.LST. Most tests build a small install tree in a temporary directory and place that
 * file in one or both; the last one follows the choice through to the DOS path shown for the
 * program.
 */
#include "os/companion_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The list is worked out from the text of the path, and each entry ends in a slash so that a file
// name can be appended. A bare program name counts as lying in the current directory.
TEST(CompanionFiles, BesideTheProgramThenTheInstalledShareDirectory) {
    EXPECT_EQ(os::companion_dirs("/opt/lw/bin/ledgerwick"),
              (std::vector<std::string>{"/opt/lw/bin/", "/opt/lw/share/ledgerwick/"}));
    EXPECT_EQ(os::companion_dirs("ledgerwick"), (std::vector<std::string>{"./", "../share/ledgerwick/"}));
}

// Which directory is the program directory, for a program in P/bin/, with
// FKEY.LST (in the spelling given) in the directories named.
TEST(CompanionFiles, TheFirstDirectoryHoldingFkeyListWins) {
    struct Case {
        const char* beside;     // FKEY.LST's name beside the program, "" none
        const char* installed;  // in P/share/ledgerwick/, "" none
        const char* expected;   // "bin" or "share"
    };
    // The directory beside the program wins when both hold the file, and it is also the answer
    // when neither does. Letter case in the file's name makes no difference.
    for (const Case& c : {
             Case{"FKEY.LST", "", "bin"},
             Case{"", "FKEY.LST", "share"},
             Case{"FKEY.LST", "FKEY.LST", "bin"},
             Case{"", "fkey.lst", "share"},
             Case{"Fkey.Lst", "", "bin"},
             Case{"", "", "bin"},
         }) {
        // A new tree for each case, so that a list file from an earlier case cannot decide a later
        // one.
        test_support::TempDir prefix;
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share" / "ledgerwick");
        if (*c.beside) test_support::write_file(prefix / "bin" / c.beside, "x");
        if (*c.installed) test_support::write_file(prefix.path() / "share" / "ledgerwick" / c.installed, "x");
        const std::string want =
            std::string(c.expected) == "bin" ? prefix.str() + "/bin/" : prefix.str() + "/share/ledgerwick/";
        EXPECT_EQ(os::find_companion_dir((prefix / "bin" / "ledgerwick").string()), want)
            << "beside " << c.beside << ", installed " << c.installed;
    }
}

TEST(CompanionFiles, NeitherAnotherNameNorADirectoryCounts) {
    test_support::TempDir prefix;
    fs::create_directories(prefix / "bin" / "FKEY.LST");
    fs::create_directories(prefix / "share" / "ledgerwick");
    test_support::write_file(prefix / "bin" / "FKEY.LS", "x");
    // This file makes the test tell: with none here the answer would fall back to bin, just as if
    // the directory or the shorter name there had been accepted.
    test_support::write_file(prefix.path() / "share" / "ledgerwick" / "FKEY.LST", "x");
    EXPECT_EQ(os::find_companion_dir((prefix / "bin" / "ledgerwick").string()),
              prefix.str() + "/share/ledgerwick/");
}

}  // namespace

#include "os/program_path.h"

namespace {

// The program directory of an installed copy is the share directory: EXEPATH
// names the program there, as the screens show it.
TEST(CompanionFiles, InstalledProgramPathIsInTheShareDirectory) {
    test_support::TempDir prefix;
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "ledgerwick");
    test_support::write_file(prefix.path() / "share" / "ledgerwick" / "FKEY.LST", "x");
    // The path is state of the whole process, and the three queries below depend on it. They must
    // run before the later call that replaces it; the expectations then use the saved answers.
    os::set_program_path((prefix / "bin" / "ledgerwick").string());
    std::string path;
    std::int16_t length = 0;
    os::program_dos_path(path, length);
    const std::string share = prefix.str() + "/share/ledgerwick/";
    const std::string host_dir = os::program_dir_host();
    const std::vector<std::string> searched = os::companion_dirs_searched();
    os::set_program_path("");

    // The expected path is the host path behind "C:", with slashes turned and letters made
    // capital: /tmp/x/share/ledgerwick would become C:\TMP\X\SHARE\LEDGERWICK.
    std::string dos = "C:";
    for (char c : share + "ledgerwick") dos += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    EXPECT_EQ(path, dos);
    EXPECT_EQ(length, static_cast<std::int16_t>(dos.size()));
    EXPECT_EQ(host_dir, share);
    // Both directories are listed in the order they were tried, although the second was chosen.
    EXPECT_EQ(searched, (std::vector<std::string>{prefix.str() + "/bin/", share}));
}

}  // namespace
