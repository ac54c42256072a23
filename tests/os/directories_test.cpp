/*
 * Runs the directory services against a temporary host tree that holds Data and, inside it, a
 * plain file. The fixture turns the tree's host path into a DOS path, and the tests add levels in
 * upper or lower case, so finding Data also depends on names being matched without case.
 * dos_directory_of is checked by itself at the end on fixed host paths.
 */
#include "os/directories.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "os/drives.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using base::Status;
using test_support::TempDir;

class Directories : public ::testing::Test {
protected:
    void SetUp() override {
        os::reset_drive_table();
        fs::create_directories(tmp.path() / "Data");
        test_support::write_file(tmp / "Data" / "file", "x");
        // The path is made canonical first, so symbolic links above the temporary directory do not
        // enter base_dir.
        base_dir = os::dos_directory_of(fs::canonical(tmp.path()).string());
    }
    TempDir tmp;
    std::string base_dir;
};

TEST_F(Directories, FindDirectoryTellsTheCasesApart) {
    EXPECT_EQ(os::find_directory(base_dir + "\\DATA"), Status::kOk);
    EXPECT_EQ(os::find_directory(base_dir + "\\data\\"), Status::kOk);
    EXPECT_EQ(os::find_directory(base_dir + "\\MISSING"), Status::kPathNotFound);
    EXPECT_EQ(os::find_directory(base_dir + "\\MISSING\\DEEPER"), Status::kPathNotFound);
    EXPECT_EQ(os::find_directory(base_dir + "\\DATA\\FILE"), Status::kPathNotFound);
    EXPECT_EQ(os::find_directory("Q:\\"), Status::kInvalidDrive);
    EXPECT_EQ(os::find_directory("C:\\"), Status::kOk);
}

TEST_F(Directories, MakesEveryMissingLevelFromTheTop) {
    std::string failed;
    EXPECT_EQ(os::make_directory_levels(base_dir + "\\DATA\\NEW\\SUB\\", failed), Status::kOk);
    EXPECT_TRUE(fs::is_directory(tmp.path() / "Data" / "NEW" / "SUB"));
    EXPECT_FALSE(fs::exists(tmp.path() / "DATA"));  // the existing level is used as it is spelt
    EXPECT_EQ(os::make_directory_levels(base_dir + "\\DATA\\NEW\\SUB", failed), Status::kOk);
}

TEST_F(Directories, AFailedLevelIsNamed) {
    std::string failed;
    EXPECT_EQ(os::make_directory_levels(base_dir + "\\DATA\\FILE\\SUB\\", failed), Status::kAccessDenied);
    // DATA exists, so the walk stops at FILE, a plain file; that level is named, without a
    // trailing backslash, and not SUB.
    EXPECT_EQ(failed, base_dir + "\\DATA\\FILE");
    EXPECT_EQ(os::make_directory_levels("Q:\\NEW\\", failed), Status::kInvalidDrive);
    EXPECT_EQ(failed, "Q:\\NEW");
}

TEST_F(Directories, DosDirectoryOfKeepsTheHostSpelling) {
    EXPECT_EQ(os::dos_directory_of("/"), "C:\\");
    EXPECT_EQ(os::dos_directory_of("/usr/Local/bin"), "C:\\usr\\Local\\bin");
}

}  // namespace
