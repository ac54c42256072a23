/*
 * Checks the two start-up tests that return a message on failure and an empty string on success:
 * one for the data directory, one for FKEY.LST. Real directories and files are given restricted
 * permissions, and the checks are then run as an unprivileged user, since root would pass
 * permission checks that should fail.
 */
#include "shell/startup_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/other_user.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Everyone may list and enter such a directory, but nobody, its owner included, may create a file
// in it.
constexpr fs::perms kReadAndSearch = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// The message box's title ends at character 254.
std::string body(const std::string& message) { return message.substr(message.find('\xfe') + 1); }

class StartupChecks : public ::testing::Test {
protected:
    // The unprivileged user must be able to pass through the top directory to reach what lies
    // below it; otherwise a check would fail there and not at the entry under test.
    void SetUp() override { fs::permissions(top.path(), fs::perms::owner_all | kReadAndSearch); }
    // Builds the form the FKEY.LST check takes for the program directory: a drive in front and a
    // separator at the end.
    std::string dos(const fs::path& dir) { return "C:" + dir.string() + "/"; }
    test_support::TempDir top;
};

TEST_F(StartupChecks, AWritableDataDirectoryPasses) { EXPECT_EQ(shell::data_dir_problem(top.str()), ""); }

TEST_F(StartupChecks, DataDirectoriesThatCannotBeWrittenAreNamedWithTheReason) {
    struct Case {
        const char* what;
        bool own;  // the unprivileged user's, else root's (when root)
        const char* reason;
        const char* advice;
    };
    for (const Case& c : {
             Case{"read-only", true, " cannot be written: it is read-only.", "Make it writable (chmod u+w)"},
             Case{"another's", false, " cannot be written: it belongs to the user root.",
                  "Start Ledgerwick in a directory of your own, or ask root"},
         }) {
        if (!c.own && !test_support::running_as_root()) continue;  // access_checks_test covers it as a user
        const fs::path dir = top / c.what;
        fs::create_directory(dir);
        // The owner decides which reason is reported. A directory of the user's own is called
        // read-only, with chmod as the advice, while one left to root is reported as belonging to
        // root.
        if (c.own) test_support::give_to_unprivileged_user(dir.string());
        fs::permissions(dir, kReadAndSearch);
        const std::string message =
            test_support::as_unprivileged_user([&] { return shell::data_dir_problem(dir.string()); });
        EXPECT_EQ(message.substr(0, message.find('\xfe')), "Data directory") << c.what;
        // Position 0 is required, so the text after the title has to begin with the directory and
        // the reason, not merely contain them.
        EXPECT_EQ(body(message).find("The data directory " + dir.string() + c.reason), 0u)
            << c.what << ": " << message;
        EXPECT_NE(message.find(c.advice), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find("Nothing was written"), std::string::npos) << c.what;
        // The lock's words stay for the lock.
        EXPECT_EQ(message.find("in use"), std::string::npos) << c.what;
    }
}

TEST_F(StartupChecks, MissingFkeyListNamesTheDirectoriesSearched) {
    const std::vector<std::string> searched = {top.str() + "/bin/", top.str() + "/share/ledgerwick/"};
    fs::create_directories(top / "bin");
    EXPECT_EQ(shell::fkey_list_problem(dos(top / "bin"), searched),
              "FKEY.LST is not on the disk. Try re-installing from floppy disk.~Looked for in " +
                  searched[0] + " and " + searched[1] + ".");
    // A directory of that name is no list either.
    fs::create_directories(top / "bin" / "FKEY.LST");
    // The directory made above matches the name, yet the answer is still "not on the disk", so
    // finding an entry is not enough.
    EXPECT_NE(shell::fkey_list_problem(dos(top / "bin"), searched).find("is not on the disk"),
              std::string::npos);
}

TEST_F(StartupChecks, ReadableFkeyListPassesInAnyCase) {
    // The file has a lower-case name while the messages say FKEY.LST; an empty result shows that
    // the lookup ignores case.
    test_support::write_file(top / "fkey.lst", "\"1\",\"F1\",\"Accept\",1\n");
    EXPECT_EQ(shell::fkey_list_problem(dos(top.path()), {top.str() + "/"}), "");
}

TEST_F(StartupChecks, UnreadableFkeyListIsNamedWithTheReason) {
    const fs::path list = top / "FKEY.LST";
    test_support::write_file(list, "\"1\",\"F1\",\"Accept\",1\n");
    // With only the write bit left, the file is found but cannot be opened for reading, which
    // leads to the second message and not to the one for a missing list.
    fs::permissions(list, fs::perms::owner_write);
    const std::string message = test_support::as_unprivileged_user(
        [&] { return shell::fkey_list_problem(dos(top.path()), {top.str() + "/"}); });
    EXPECT_EQ(
        message,
        list.string() + " cannot be read (Permission denied). Make it readable, or re-install Ledgerwick.");
}

}  // namespace
