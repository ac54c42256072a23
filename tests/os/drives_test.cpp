/*
 * Checks how DOS drive letters and paths are mapped onto host directories, and the services built
 * on that mapping: disk space, the current directory, changing and making directories, and file
 * searches. The drive table is shared by the whole process, and the tests steer it by writing
 * entries into it or by changing the environment before a reset. Results are then compared with
 * what std::filesystem sees in the temporary tree.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "os/directories.h"
#include "os/drives.h"
#include "os/file_services.h"
#include "os/find.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

using base::Status;
namespace fs = std::filesystem;
using test_support::ChangeDir;
using test_support::TempDir;
using test_support::write_file;

namespace {

// The table is reset before and after each test, since a mapping left behind would point into a
// temporary directory that goes away with the fixture.
class Drives : public ::testing::Test {
protected:
    void SetUp() override { os::reset_drive_table(); }
    void TearDown() override { os::reset_drive_table(); }

    // Resolves symbolic links, so that a temporary directory reached through one compares equal to
    // the path the system reports.
    std::string real(const fs::path& p) const { return fs::canonical(p).string(); }

    TempDir tmp;
};

}  // namespace

TEST_F(Drives, DefaultFloppyFolderIsMadeOnFirstUse) {
    ScopedEnv data("XDG_DATA_HOME", tmp.str().c_str());
    // The fixture's reset ran with the old environment, so the table is reset once more after
    // XDG_DATA_HOME is set.
    os::reset_drive_table();
    EXPECT_EQ(os::default_floppy_dir(), tmp.str() + "/ledgerwick/A");
    EXPECT_EQ(os::floppy_drive_count(), 1);
    // Counting the drives does not make the folder; the first path resolved on A: does, as the
    // last check shows.
    EXPECT_FALSE(fs::exists(tmp / "ledgerwick" / "A"));
    std::string host;
    ASSERT_EQ(os::resolve_path("a:\\BackUp.ZIP", host), Status::kOk);
    EXPECT_EQ(host, tmp.str() + "/ledgerwick/A/BackUp.ZIP");
    EXPECT_TRUE(fs::is_directory(tmp / "ledgerwick" / "A"));
}

TEST_F(Drives, HomeGivesTheDefaultWithoutXdg) {
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(os::default_floppy_dir(), "/home/ann/.local/share/ledgerwick/A");
    ScopedEnv relative("XDG_DATA_HOME", "relative/dir");  // ignored, as XDG says
    EXPECT_EQ(os::default_floppy_dir(), "/home/ann/.local/share/ledgerwick/A");
}

TEST_F(Drives, MissingOrUnmappedDrives) {
    fs::create_directory(tmp / "stick");
    // The index counts from A:, so 0 is A:, 1 is B:, and 3 in a later test is D:.
    os::drive_table().drives[0] = os::Drive{(tmp / "stick").string(), false};
    os::drive_table().drives[1] = os::Drive{(tmp / "unmounted").string(), false};
    EXPECT_EQ(os::floppy_drive_count(), 2);
    std::string host;
    EXPECT_EQ(os::resolve_path("A:X", host), Status::kOk);
    EXPECT_EQ(host, (tmp / "stick" / "X").string());
    EXPECT_EQ(os::resolve_path("B:\\X", host), Status::kNotReady);
    EXPECT_FALSE(fs::exists(tmp / "unmounted"));  // only the default folder is made
    EXPECT_EQ(os::resolve_path("Q:\\X", host), Status::kInvalidDrive);
    std::uint64_t total = 0, free = 0;
    EXPECT_EQ(os::disk_space('B', total, free), Status::kNotReady);
    EXPECT_EQ(os::disk_space('Q', total, free), Status::kInvalidDrive);
    // An entry with no directory takes the letter out of use, which brings the count from two back
    // to one.
    os::drive_table().drives[1] = os::Drive{};
    EXPECT_EQ(os::floppy_drive_count(), 1);
}

TEST_F(Drives, DiskSpaceComesFromTheFileSystem) {
    os::drive_table().drives[0] = os::Drive{tmp.str(), false};
    std::uint64_t total = 0, free = 0;
    ASSERT_EQ(os::disk_space('a', total, free), Status::kOk);
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
}

// An installed source is asked with the drive's directory; nullptr puts the
// file system's own figures back.
TEST_F(Drives, DiskSpaceFromAnInstalledSource) {
    // Static because a lambda that captures nothing can still use it; a plain local would need a
    // capture.
    static std::string asked;
    os::drive_table().drives[3] = os::Drive{tmp.str(), false};
    os::set_disk_space_source([](const std::string& dir, std::uint64_t& total, std::uint64_t& free) {
        asked = dir;
        total = 4'000'000;
        free = 1'000'000;
        return Status::kOk;
    });
    std::uint64_t total = 0, free = 0;
    EXPECT_EQ(os::disk_space('D', total, free), Status::kOk);
    EXPECT_EQ(asked, tmp.str());
    EXPECT_EQ(total, 4'000'000u);
    EXPECT_EQ(free, 1'000'000u);
    // The checks above are EXPECTs, so this line is reached even when one fails and the made-up
    // figures do not carry over to later tests.
    os::set_disk_space_source(nullptr);
    ASSERT_EQ(os::disk_space('D', total, free), Status::kOk);
    EXPECT_NE(total, 4'000'000u);
}

TEST_F(Drives, CurrentDirectoryAsDosPath) {
    fs::create_directories(tmp / "Long Folder Name.d" / "jobs");
    ChangeDir cd(tmp / "Long Folder Name.d" / "jobs");
    std::string dos_path;
    ASSERT_EQ(os::current_directory(dos_path), Status::kOk);
    std::string expected = "C:";
    // Built by hand: /tmp/ab becomes C:\TMP\AB, so current_directory gives upper case where the
    // host spelling is mixed.
    for (char c : real(tmp.path())) expected += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    EXPECT_EQ(dos_path, expected + "\\LONG FOLDER NAME.D\\JOBS");

    // The same directory seen through a floppy drive that maps onto it.
    os::drive_table().drives[0] = os::Drive{real(tmp / "Long Folder Name.d"), false};
    ASSERT_EQ(os::current_directory(dos_path), Status::kOk);
    // C: reaches this directory too, but the letter mapped closer to it is the one reported.
    EXPECT_EQ(dos_path, "A:\\JOBS");
    ChangeDir root(tmp / "Long Folder Name.d");
    ASSERT_EQ(os::current_directory(dos_path), Status::kOk);
    EXPECT_EQ(dos_path, "A:\\");
    // "\" means the root of the current drive, and ".." stops there.
    std::string host;
    ASSERT_EQ(os::resolve_path("\\..\\JOBS", host), Status::kOk);
    EXPECT_EQ(host, real(tmp / "Long Folder Name.d") + "/jobs");

    // Also when the drive is mapped through a symbolic link.
    fs::create_directory_symlink(tmp / "Long Folder Name.d", tmp / "link");
    os::drive_table().drives[0] = os::Drive{(tmp / "link").string(), false};
    ASSERT_EQ(os::current_directory(dos_path), Status::kOk);
    EXPECT_EQ(dos_path, "A:\\");
}

TEST_F(Drives, ChangeAndMakeDirectories) {
    ChangeDir cd(tmp.path());
    EXPECT_EQ(os::make_directory("Backup"), Status::kOk);
    EXPECT_EQ(os::make_directory("BACKUP"), Status::kAccessDenied);
    // Just the last level is made, so a missing parent is an error here.
    EXPECT_EQ(os::make_directory("none\\sub"), Status::kPathNotFound);
    EXPECT_EQ(os::change_directory("backup"), Status::kOk);
    EXPECT_EQ(real(fs::current_path()), real(tmp / "Backup"));
    EXPECT_EQ(os::change_directory(".."), Status::kOk);
    EXPECT_EQ(os::change_directory("nothere"), Status::kPathNotFound);
    EXPECT_EQ(real(fs::current_path()), real(tmp.path()));
}

TEST_F(Drives, FindFirstAndNextOverMatchingFiles) {
    fs::create_directories(tmp / "Data" / "Sub.KTB");
    for (const char* name : {"Jobs.KTB", "Config.KTB", "JobNdx.ktb", "notes.txt", "Long Name Copy.KTB"})
        write_file(tmp / "Data" / name, name);
    // The pattern also fits the directory Sub.KTB and this link to nothing, yet neither is listed
    // when the attributes asked for are 0.
    fs::create_symlink(tmp / "missing", tmp / "Data" / "Dangling.KTB");
    ChangeDir cd(tmp.path());

    os::FindState state;
    os::FindEntry entry;
    std::vector<std::string> names;
    for (Status rc = os::find_first("data\\*.ktb", 0, state, entry); rc == Status::kOk;
         rc = os::find_next(state, entry))
        names.push_back(entry.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Config.KTB", "JobNdx.ktb", "Jobs.KTB", "Long Name Copy.KTB"}));
    EXPECT_EQ(os::find_next(state, entry), Status::kNoMoreFiles);

    ASSERT_EQ(os::find_first("DATA\\JOBS.KTB", 0, state, entry), Status::kOk);
    EXPECT_EQ(entry.name, "Jobs.KTB");
    // Each file was written with its own name as content, and Jobs.KTB has 8 characters.
    EXPECT_EQ(entry.size, 8u);
    EXPECT_EQ(entry.attributes, os::kAttrArchive);
    EXPECT_GT(entry.modified, 0);

    ASSERT_EQ(os::find_first("Data\\SUB.*", os::kAttrDirectory, state, entry), Status::kOk);
    EXPECT_EQ(entry.attributes, os::kAttrDirectory);
    EXPECT_EQ(os::find_first("Data\\SUB.*", 0, state, entry), Status::kNoMoreFiles);
    EXPECT_EQ(os::find_first("*.ZIP", 0, state, entry), Status::kNoMoreFiles);
    EXPECT_EQ(os::find_first("nodir\\*.*", 0, state, entry), Status::kPathNotFound);
    // The host path keeps its forward slashes after C:, which shows both separators accepted in
    // one path.
    EXPECT_EQ(os::find_first("C:" + real(tmp / "Data") + "\\*.TXT", 0, state, entry), Status::kOk);
    EXPECT_EQ(entry.name, "notes.txt");
}
