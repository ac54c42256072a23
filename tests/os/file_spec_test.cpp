/*
 * Exercises parse_file_spec, which takes a typed file specification apart into drive, directory
 * and name and says through problem what is wrong with it. expect_spec compares one input with all
 * four results, for the table and for one long generated path; the remaining tests check single
 * fields. Where host directories matter, a temporary tree is made and the drive table reset, and
 * the expected text is built from what the directory services report.
 */
#include "os/file_spec.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "os/directories.h"
#include "os/drives.h"
#include "os/file_services.h"
#include "support/temp_dir.h"

namespace {

using os::SpecProblem;
namespace fs = std::filesystem;

// Holds bare pointers and copies nothing, so the strings behind them must outlive the check that
// uses the row.
struct Expected {
    const char* spec;
    const char* drive;
    const char* directory;
    const char* name;
    SpecProblem problem;
};

void expect_spec(const Expected& c) {
    const os::FileSpec s = os::parse_file_spec(c.spec);
    EXPECT_EQ(s.drive, c.drive) << c.spec;
    EXPECT_EQ(s.directory, c.directory) << c.spec;
    EXPECT_EQ(s.name, c.name) << c.spec;
    EXPECT_EQ(s.problem, c.problem) << c.spec;
}

TEST(ParseFileSpec, SplitsAndChecksTheDosRules) {
    const Expected cases[] = {
        {"a:/data/jobs.ktb", "A:", "\\DATA\\", "JOBS.KTB", SpecProblem::kNone},
        {"  C:\\BIN\\*.EXE  ", "C:", "\\BIN\\", "*.EXE", SpecProblem::kNone},
        {"C:\\", "C:", "\\", "", SpecProblem::kNone},
        {"B:\\OLD.DIR\\X", "B:", "\\OLD.DIR\\", "X", SpecProblem::kNone},
        {"C:\\DATA.\\X", "C:", "\\DATA\\", "X", SpecProblem::kNone},
        // Another drive's relative path starts at its root.
        {"A:TEMP.OUT", "A:", "\\", "TEMP.OUT", SpecProblem::kNone},
        {"A:SUB\\TEMP.OUT", "A:", "\\SUB\\", "TEMP.OUT", SpecProblem::kNone},
        {"C:\\TOOLONGNAME\\X", "C:", "", "", SpecProblem::kBadDirectory},
        {"C:\\DATA.LONG\\X", "C:", "", "", SpecProblem::kBadDirectory},
        {"C:\\\\X", "C:", "", "", SpecProblem::kBadDirectory},
        {"C:\\..\\X", "C:", "", "", SpecProblem::kBadDirectory},
        {"C:\\B*N\\X", "C:", "", "", SpecProblem::kBadDirectory},
        {"C:\\B?N\\X", "C:", "", "", SpecProblem::kBadDirectory},
        {"C:\\DATA\\TOOLONGNAME.TXT", "C:", "\\DATA\\", "", SpecProblem::kBadName},
        {"C:\\DATA\\NAME.TOOL", "C:", "\\DATA\\", "", SpecProblem::kBadName},
        {"C:\\DATA\\A.B.C", "C:", "\\DATA\\", "", SpecProblem::kBadName},
        {"C:\\DATA\\.KTB", "C:", "\\DATA\\", "", SpecProblem::kBadName},
        {"1:\\X", "1:", "", "", SpecProblem::kRefusedCharacter},
        {"", "", "", "", SpecProblem::kEmpty},
        {"    ", "", "", "", SpecProblem::kEmpty},
    };
    for (const Expected& c : cases) expect_spec(c);
}

TEST(ParseFileSpec, RefusesEveryRefusedCharacterInNameAndPath) {
    std::string refused = " `%^&()=+[];:{}|\"',<>";
    // Control codes are sampled at \x01 and \x1F and the high bytes at \x81 and \xFF, not tried
    // one by one.
    refused += '\x01';
    refused += '\x1F';
    refused += '~';
    refused += '\x7F';
    refused += '\x81';
    refused += '\xFF';
    for (char c : refused) {
        const std::string bad(1, c);
        const os::FileSpec in_name = os::parse_file_spec("C:\\DATA\\A" + bad + "B.TXT");
        EXPECT_EQ(in_name.problem, SpecProblem::kRefusedCharacter) << static_cast<int>(c);
        EXPECT_EQ(in_name.name, "") << static_cast<int>(c);
        // The directory is judged before the name: with a bad name it is still returned, with a
        // bad directory nothing after the drive is.
        EXPECT_EQ(in_name.directory, "\\DATA\\") << static_cast<int>(c);
        const os::FileSpec in_path = os::parse_file_spec("C:\\D" + bad + "A\\JOBS.KTB");
        EXPECT_EQ(in_path.problem, SpecProblem::kRefusedCharacter) << static_cast<int>(c);
        EXPECT_EQ(in_path.directory, "") << static_cast<int>(c);
        EXPECT_EQ(in_path.name, "") << static_cast<int>(c);
    }
    for (char c : std::string("!#$-_@{0")) {
        if (c == '{') continue;  // refused, code 123 is listed
        // A letter goes in front, so the character is tried inside a name that is otherwise valid,
        // such as A#.TXT.
        EXPECT_EQ(os::parse_file_spec(std::string("C:\\A") + c + ".TXT").problem, SpecProblem::kNone) << c;
    }
}

TEST(ParseFileSpec, LongSpecificationsAreJudgedWithoutLimits) {
    std::string deep = "C:";
    while (deep.size() < 200) deep += "\\ABCDEFGH";
    expect_spec({(deep + "\\JOBS.KTB").c_str(), "C:", (deep.substr(2) + "\\").c_str(), "JOBS.KTB",
                 SpecProblem::kNone});
    // 200 characters are far over the 8 allowed, yet they give the ordinary problem for a name,
    // and below for a directory, with no length error of their own.
    const os::FileSpec long_name = os::parse_file_spec("C:\\" + std::string(200, 'X'));
    EXPECT_EQ(long_name.problem, SpecProblem::kBadName);
    const os::FileSpec long_dir = os::parse_file_spec("C:\\" + std::string(200, 'X') + "\\Y");
    EXPECT_EQ(long_dir.problem, SpecProblem::kBadDirectory);
}

TEST(ParseFileSpec, RelativePathsStartFromTheCurrentDirectoryAsItIs) {
    os::reset_drive_table();
    test_support::TempDir tmp;
    // A host name that is not 8.3 and holds a blank: only what is typed is judged.
    const fs::path here = tmp.path() / "Long directory name";
    fs::create_directories(here);
    test_support::ChangeDir cd(here);
    std::string cwd;
    ASSERT_EQ(os::current_directory(cwd), base::Status::kOk);
    // Judged together with the blanks of the current directory this would be kRefusedCharacter;
    // just sub and the name are checked.
    const os::FileSpec s = os::parse_file_spec("sub/jobs.ktb");
    EXPECT_EQ(s.problem, SpecProblem::kNone);
    EXPECT_EQ(s.drive, cwd.substr(0, 2));
    EXPECT_EQ(s.directory, cwd.substr(2) + "\\SUB\\");
    EXPECT_EQ(s.name, "JOBS.KTB");
    EXPECT_EQ(os::parse_file_spec("x.txt").full(), cwd + "\\X.TXT");
}

TEST(ParseFileSpec, ExistingDirectoriesAreTakenAsTheHostSpellsThem) {
    os::reset_drive_table();
    test_support::TempDir tmp;
    fs::create_directories(tmp.path() / "Long directory name");
    const std::string base = os::dos_directory_of(fs::canonical(tmp.path()).string());
    const os::FileSpec there = os::parse_file_spec(base + "\\Long directory name\\JOBS.KTB");
    EXPECT_EQ(there.problem, SpecProblem::kNone);
    EXPECT_EQ(there.name, "JOBS.KTB");
    std::string host;
    ASSERT_EQ(os::resolve_path(there.drive + there.directory, host), base::Status::kOk);
    EXPECT_EQ(host, (fs::canonical(tmp.path()) / "Long directory name").string());
    // Below it, a new directory is held to the rules.
    EXPECT_EQ(os::parse_file_spec(base + "\\Long directory name\\NEW\\X").problem, SpecProblem::kNone);
    // The exemption ends where the host's directories end: NEW DIR does not exist, so its blank is
    // refused even though its parent has two.
    EXPECT_EQ(os::parse_file_spec(base + "\\Long directory name\\NEW DIR\\X").problem,
              SpecProblem::kRefusedCharacter);
    EXPECT_EQ(os::parse_file_spec(base + "\\Long directory name\\TOOLONGNAME\\X").problem,
              SpecProblem::kBadDirectory);
    // The name is always held to them.
    EXPECT_EQ(os::parse_file_spec(base + "\\Long directory name\\LONG NAME").problem,
              SpecProblem::kRefusedCharacter);
}

}  // namespace
