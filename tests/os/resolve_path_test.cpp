/*
 * Checks how os::resolve_path turns a DOS name into a host path. The fixture builds a small tree
 * with mixed-case names, the tests make it the current directory where names are relative, and
 * host() gives the path expected. Failures are told apart by status: an empty name, or a directory
 * on the way that is missing or is a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "os/drives.h"
#include "os/file_services.h"
#include "support/temp_dir.h"

using base::Status;
namespace fs = std::filesystem;
using test_support::ChangeDir;
using test_support::TempDir;
using test_support::write_file;

namespace {

class ResolvePath : public ::testing::Test {
protected:
    void SetUp() override {
        os::reset_drive_table();
        fs::create_directories(tmp.path() / "Data" / "Sub");
        write_file(tmp / "Jobs.KTB", "j");
        write_file(tmp / "Data" / "Config.KTB", "c");
        write_file(tmp / "Twin", "lower");
        write_file(tmp / "TWIN", "upper");
    }
    // Only the directory is made canonical, since the temporary path may lead through a symbolic
    // link; the name is appended as it is, because fs::canonical throws for a file that does not
    // exist.
    std::string host(const std::string& name) const { return (fs::canonical(tmp.path()) / name).string(); }

    TempDir tmp;
};

}  // namespace

TEST_F(ResolvePath, MatchesEachComponentIgnoringCase) {
    ChangeDir cd(tmp.path());
    struct Case {
        const char* dos;
        const char* host;
    };
    // Both separators may be mixed: "DATA/SUB\..\CONFIG.KTB" goes to Data, to Sub, back to Data
    // and then to Config.KTB. For "twin" neither file matches exactly, and TWIN wins because 'W'
    // (0x57) sorts before 'w' (0x77).
    const Case cases[] = {
        {"jobs.ktb", "Jobs.KTB"},
        {"JOBS.KTB", "Jobs.KTB"},
        {"data\\config.ktb", "Data/Config.KTB"},
        {"DATA/SUB\\..\\CONFIG.KTB", "Data/Config.KTB"},
        {".\\Data\\.\\Sub", "Data/Sub"},
        {"NewFile.Ktb", "NewFile.Ktb"},  // missing: spelling kept
        {"Data\\New.KTB", "Data/New.KTB"},
        {"TWIN", "TWIN"},  // exact match first
        {"Twin", "Twin"},
        {"twin", "TWIN"},  // else the first in byte order
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(os::resolve_path(c.dos, out), Status::kOk) << c.dos;
        EXPECT_EQ(out, host(c.host)) << c.dos;
    }
}

TEST_F(ResolvePath, ZeroByteEndsTheName) {
    ChangeDir cd(tmp.path());
    std::string out;
    // The length 13 takes in the zero byte and "junk" after it; without it the view would end at
    // the zero byte by itself.
    EXPECT_EQ(os::resolve_path(std::string_view("jobs.ktb\0junk", 13), out), Status::kOk);
    EXPECT_EQ(out, host("Jobs.KTB"));
    EXPECT_EQ(os::resolve_path(std::string_view("\0x", 2), out), Status::kEmptyName);
    EXPECT_EQ(os::resolve_path("", out), Status::kEmptyName);
}

TEST_F(ResolvePath, MissingOrFileDirectoryOnTheWayIsPathNotFound) {
    ChangeDir cd(tmp.path());
    std::string out;
    EXPECT_EQ(os::resolve_path("Nowhere\\Jobs.KTB", out), Status::kPathNotFound);
    // The path is filled in even though the call fails, with the missing part spelled as given.
    EXPECT_EQ(out, host("Nowhere/Jobs.KTB"));
    EXPECT_EQ(os::resolve_path("Jobs.KTB\\X", out), Status::kPathNotFound);
}

TEST_F(ResolvePath, AbsoluteDosPathOnDriveC) {
    std::string real = fs::canonical(tmp.path()).string();
    std::string dos_path = "c:";
    for (char ch : real) dos_path += ch == '/' ? '\\' : static_cast<char>(std::toupper(ch));
    std::string out;
    ASSERT_EQ(os::resolve_path(dos_path + "\\DATA\\CONFIG.KTB", out), Status::kOk);
    EXPECT_EQ(out, real + "/Data/Config.KTB");
    // ".." stops at the root of the drive.
    ASSERT_EQ(os::resolve_path("C:\\..\\..\\" + dos_path.substr(3), out), Status::kOk);
    EXPECT_EQ(out, real);
}
