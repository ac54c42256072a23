/*
 * Checks how a typed DOS path is cut into drive, directory and name, and which problem is reported
 * when a part breaks the naming rules. Tables of literal paths go through expect_parts; the last
 * two tests use real host directories, because a relative path is completed from the current
 * directory and an existing directory is accepted under its host name. Those two reset the drive
 * table first, as the letter a host directory gets depends on it.
 */
#include "os/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "os/directories.h"
#include "os/drives.h"
#include "os/file_services.h"
#include "support/temp_dir.h"

namespace {

using os::PathProblem;
namespace fs = std::filesystem;

struct Expected {
    const char* parts;
    const char* drive;
    const char* directory;
    const char* name;
    PathProblem problem;
};

// Each check carries the input text, since all rows of a table fail at the same few lines.
void expect_parts(const Expected& c) {
    const os::DosPath s = os::parse_dos_path(c.parts);
    EXPECT_EQ(s.drive, c.drive) << c.parts;
    EXPECT_EQ(s.directory, c.directory) << c.parts;
    EXPECT_EQ(s.name, c.name) << c.parts;
    EXPECT_EQ(s.problem, c.problem) << c.parts;
}

TEST(ParseDosPath, SplitsAndChecksTheDosRules) {
    const Expected cases[] = {
        {"a:/data/jobs.ktb", "A:", "\\DATA\\", "JOBS.KTB", PathProblem::kNone},
        {"  C:\\BIN\\*.EXE  ", "C:", "\\BIN\\", "*.EXE", PathProblem::kNone},
        {"C:\\", "C:", "\\", "", PathProblem::kNone},
        {"B:\\OLD.DIR\\X", "B:", "\\OLD.DIR\\", "X", PathProblem::kNone},
        {"C:\\DATA.\\X", "C:", "\\DATA\\", "X", PathProblem::kNone},
        // Another drive's relative path starts at its root.
        {"A:TEMP.OUT", "A:", "\\", "TEMP.OUT", PathProblem::kNone},
        {"A:SUB\\TEMP.OUT", "A:", "\\SUB\\", "TEMP.OUT", PathProblem::kNone},
        {"C:\\TOOLONGNAME\\X", "C:", "", "", PathProblem::kBadDirectory},
        {"C:\\DATA.LONG\\X", "C:", "", "", PathProblem::kBadDirectory},
        {"C:\\\\X", "C:", "", "", PathProblem::kBadDirectory},
        {"C:\\..\\X", "C:", "", "", PathProblem::kBadDirectory},
        {"C:\\B*N\\X", "C:", "", "", PathProblem::kBadDirectory},
        {"C:\\B?N\\X", "C:", "", "", PathProblem::kBadDirectory},
        {"C:\\DATA\\TOOLONGNAME.TXT", "C:", "\\DATA\\", "", PathProblem::kBadName},
        {"C:\\DATA\\NAME.TOOL", "C:", "\\DATA\\", "", PathProblem::kBadName},
        {"C:\\DATA\\A.B.C", "C:", "\\DATA\\", "", PathProblem::kBadName},
        {"C:\\DATA\\.KTB", "C:", "\\DATA\\", "", PathProblem::kBadName},
        {"1:\\X", "1:", "", "", PathProblem::kRefusedCharacter},
        {"", "", "", "", PathProblem::kEmpty},
        {"    ", "", "", "", PathProblem::kEmpty},
    };
    for (const Expected& c : cases) expect_parts(c);
}

TEST(ParseDosPath, RefusesEveryRefusedCharacterInNameAndPath) {
    std::string refused = " `%^&()=+[];:{}|\"',<>";
    refused += '\x01';
    refused += '\x1F';
    refused += '~';
    refused += '\x7F';
    refused += '\x81';
    refused += '\xFF';
    for (char c : refused) {
        const std::string bad(1, c);
        // The character stands between letters because blanks at either end of the whole path are
        // trimmed, so a blank there would not be refused.
        const os::DosPath in_name = os::parse_dos_path("C:\\DATA\\A" + bad + "B.TXT");
        // Printed as a number, since control characters would not show; where char is signed, \x81
        // appears as -127.
        EXPECT_EQ(in_name.problem, PathProblem::kRefusedCharacter) << static_cast<int>(c);
        EXPECT_EQ(in_name.name, "") << static_cast<int>(c);
        EXPECT_EQ(in_name.directory, "\\DATA\\") << static_cast<int>(c);
        const os::DosPath in_path = os::parse_dos_path("C:\\D" + bad + "A\\JOBS.KTB");
        EXPECT_EQ(in_path.problem, PathProblem::kRefusedCharacter) << static_cast<int>(c);
        EXPECT_EQ(in_path.directory, "") << static_cast<int>(c);
        EXPECT_EQ(in_path.name, "") << static_cast<int>(c);
    }
    for (char c : std::string("!#$-_@{0")) {
        if (c == '{') continue;  // refused, code 123 is listed
        EXPECT_EQ(os::parse_dos_path(std::string("C:\\A") + c + ".TXT").problem, PathProblem::kNone) << c;
    }
}

TEST(ParseDosPath, LongPathsAreJudgedWithoutLimits) {
    // Each turn adds nine characters, so 22 levels bring the two of C: to exactly 200.
    std::string deep = "C:";
    while (deep.size() < 200) deep += "\\ABCDEFGH";
    // The temporary strings behind the c_str() pointers live until the call's full expression
    // ends, so Expected may hold them here but not in a variable used later.
    expect_parts({(deep + "\\JOBS.KTB").c_str(), "C:", (deep.substr(2) + "\\").c_str(), "JOBS.KTB",
                  PathProblem::kNone});
    const os::DosPath long_name = os::parse_dos_path("C:\\" + std::string(200, 'X'));
    EXPECT_EQ(long_name.problem, PathProblem::kBadName);
    const os::DosPath long_dir = os::parse_dos_path("C:\\" + std::string(200, 'X') + "\\Y");
    EXPECT_EQ(long_dir.problem, PathProblem::kBadDirectory);
}

TEST(ParseDosPath, RelativePathsStartFromTheCurrentDirectoryAsItIs) {
    os::reset_drive_table();
    test_support::TempDir tmp;
    // A host name that is not 8.3 and holds a blank: only what is typed is judged.
    const fs::path here = tmp.path() / "Long directory name";
    fs::create_directories(here);
    test_support::ChangeDir cd(here);
    std::string cwd;
    ASSERT_EQ(os::current_directory(cwd), base::Status::kOk);
    const os::DosPath s = os::parse_dos_path("sub/jobs.ktb");
    EXPECT_EQ(s.problem, PathProblem::kNone);
    EXPECT_EQ(s.drive, cwd.substr(0, 2));
    // If the current directory were C:\TMP\X, drive would be C: and directory \TMP\X\SUB\, with
    // the typed part put in upper case.
    EXPECT_EQ(s.directory, cwd.substr(2) + "\\SUB\\");
    EXPECT_EQ(s.name, "JOBS.KTB");
    EXPECT_EQ(os::parse_dos_path("x.txt").full(), cwd + "\\X.TXT");
}

TEST(ParseDosPath, ExistingDirectoriesAreTakenAsTheHostSpellsThem) {
    os::reset_drive_table();
    test_support::TempDir tmp;
    fs::create_directories(tmp.path() / "Long directory name");
    const std::string base = os::dos_directory_of(fs::canonical(tmp.path()).string());
    // The directory has blanks and 19 characters, and passes only because it exists; compare NEW
    // DIR and TOOLONGNAME below.
    const os::DosPath there = os::parse_dos_path(base + "\\Long directory name\\JOBS.KTB");
    EXPECT_EQ(there.problem, PathProblem::kNone);
    EXPECT_EQ(there.name, "JOBS.KTB");
    std::string host;
    // Drive and directory joined again must lead back to the same host directory, whose name keeps
    // its case.
    ASSERT_EQ(os::resolve_path(there.drive + there.directory, host), base::Status::kOk);
    EXPECT_EQ(host, (fs::canonical(tmp.path()) / "Long directory name").string());
    // Below it, a new directory is held to the rules.
    EXPECT_EQ(os::parse_dos_path(base + "\\Long directory name\\NEW\\X").problem, PathProblem::kNone);
    EXPECT_EQ(os::parse_dos_path(base + "\\Long directory name\\NEW DIR\\X").problem,
              PathProblem::kRefusedCharacter);
    EXPECT_EQ(os::parse_dos_path(base + "\\Long directory name\\TOOLONGNAME\\X").problem,
              PathProblem::kBadDirectory);
    // The name is always held to them.
    EXPECT_EQ(os::parse_dos_path(base + "\\Long directory name\\LONG NAME").problem,
              PathProblem::kRefusedCharacter);
}

}  // namespace
