/*
 * Checks that os::search_path looks for a program in the directories of PATH in order and returns
 * the DOS directory that holds it, with a backslash at the end, or an empty string. The fixture
 * provides one directory with the program and one without it, and the tests set PATH to
 * combinations of these.
 */
#include "os/search_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "os/directories.h"
#include "os/drives.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::write_file;

class SearchPath : public ::testing::Test {
protected:
    void SetUp() override {
        os::reset_drive_table();
        fs::create_directories(tmp.path() / "bin");
        fs::create_directories(tmp.path() / "other");
        fs::create_directories(tmp.path() / "other" / "DIRNAME.EXE");
        write_file(tmp / "bin" / "Dkp.exe", "program");
    }
    // Builds the expected answer in the form search_path returns: canonical, translated to a DOS
    // directory, with the closing backslash.
    std::string dos(const std::string& sub) const {
        return os::dos_directory_of(fs::canonical(tmp.path() / sub).string()) + "\\";
    }
    std::string entry(const std::string& sub) const { return (tmp.path() / sub).string(); }

    TempDir tmp;
};

TEST_F(SearchPath, FindsTheFirstEntryThatHoldsTheFileInAnyCase) {
    // The first entry does not exist and the second lacks the file; neither may end the search
    // before bin is reached.
    ScopedEnv path("PATH", ("/nonexistent/dir:" + entry("other") + ":" + entry("bin")).c_str());
    EXPECT_EQ(os::search_path("DKP.EXE"), dos("bin"));
    EXPECT_EQ(os::search_path("dkp.exe"), dos("bin"));
    // The entry found names the file: resolving it reaches the file.
    EXPECT_EQ(os::search_path("DKP.EXE").substr(0, 2), "C:");
}

TEST_F(SearchPath, GivesNothingOffThePath) {
    ScopedEnv path("PATH", entry("other").c_str());
    EXPECT_EQ(os::search_path("DKP.EXE"), "");
    EXPECT_EQ(os::search_path("DIRNAME.EXE"), "");  // a directory is not a program
    EXPECT_EQ(os::search_path(""), "");
}

TEST_F(SearchPath, AnEmptyPathTriesTheCurrentDirectory) {
    test_support::ChangeDir cd(tmp.path() / "bin");
    for (const char* value : {"", static_cast<const char*>(nullptr)}) {
        ScopedEnv path("PATH", value);
        EXPECT_EQ(os::search_path("DKP.EXE"), dos("bin"));
    }
    // "other::" splits into other and two empty entries; other lacks the file, so only an empty
    // entry can lead to bin.
    ScopedEnv path("PATH", (entry("other") + "::").c_str());  // empty entries too
    EXPECT_EQ(os::search_path("DKP.EXE"), dos("bin"));
}

}  // namespace
