/*
 * Makes files and directories with chosen owners and permissions, then asks the write and read
 * checks about them as an unprivileged user, because root is let past ordinary permission bits. A
 * write answer is turned into one string, the access value and the words of the denial, so a
 * single comparison covers both. The wording is also tested alone, on results filled in by hand,
 * which needs no files.
 */
#include "os/access_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/other_user.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using os::WriteAccess;
using test_support::as_unprivileged_user;

// The check's answer as the unprivileged user sees it, in words.
std::string checked_as_user(const std::string& path) {
    // Both the check and its wording run inside the callback, under the other user's rights; only
    // the finished string comes back to be compared.
    return as_unprivileged_user([&] {
        const os::WriteCheck c = os::check_write(path);
        return std::to_string(static_cast<int>(c.access)) + "|" + os::write_denial(c);
    });
}

// Builds the string in the same form as checked_as_user: number, bar, words. An allowed path
// therefore ends in the bare bar, and the two functions must be changed together.
std::string expected(WriteAccess a, const std::string& words) {
    return std::to_string(static_cast<int>(a)) + "|" + words;
}

class AccessChecks : public ::testing::Test {
protected:
    void SetUp() override {
        // The user must be able to search this directory to reach anything below it. Without the
        // execute bits for others, each path would be refused here, before its own permissions
        // counted.
        fs::permissions(top.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    }
    // A directory of the unprivileged user with the permissions given.
    std::string own_dir(const std::string& name, fs::perms perms) {
        const fs::path dir = top / name;
        fs::create_directory(dir);
        test_support::give_to_unprivileged_user(dir.string());
        fs::permissions(dir, perms);
        return dir.string();
    }
    test_support::TempDir top;
};

// Mode 0555: everybody may list and enter, nobody may write. Joined with owner_all it becomes
// 0755, as used further down.
constexpr fs::perms kReadAndSearch = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

TEST_F(AccessChecks, WhatTheUserMayWrite) {
    struct Case {
        const char* what;
        std::string path;
        std::string answer;
    };
    const std::string writable = own_dir("writable", fs::perms::owner_all);
    const std::string read_only = own_dir("read-only", kReadAndSearch);
    const std::string file = writable + "/Jobs.KTB";
    test_support::write_file(file, "x");
    test_support::give_to_unprivileged_user(file);
    const std::string read_only_file = writable + "/YTD.KTB";
    test_support::write_file(read_only_file, "x");
    test_support::give_to_unprivileged_user(read_only_file);
    // The mode is narrowed to 0400 last, since without root a file that lacks w could no longer be
    // filled by write_file.
    fs::permissions(read_only_file, fs::perms::owner_read);
    for (const Case& c : {
             Case{"a directory of one's own", writable, expected(WriteAccess::kAllowed, "")},
             Case{"a file of one's own", file, expected(WriteAccess::kAllowed, "")},
             Case{"a directory without w", read_only, expected(WriteAccess::kReadOnly, "it is read-only")},
             Case{"a file without w", read_only_file, expected(WriteAccess::kReadOnly, "it is read-only")},
             Case{"a missing path", writable + "/nothing",
                  expected(WriteAccess::kFailed, "No such file or directory")},
         }) {
        EXPECT_EQ(checked_as_user(c.path), c.answer) << c.what;
    }
}

TEST_F(AccessChecks, AnotherUsersDirectoryNamesItsOwner) {
    // When root, root's directory seen by nobody; else the root directory.
    std::string dir = "/";
    if (test_support::running_as_root()) {
        dir = (top / "roots").string();
        fs::create_directory(dir);
        // Mode 0755 with root as owner: the unprivileged user can enter but not write, and the
        // expected answer names the owner rather than calling the directory read-only.
        fs::permissions(dir, fs::perms::owner_all | kReadAndSearch);
    } else {
        struct stat st {};
        // Without root no foreign directory can be made, so "/" serves, but only if root owns it
        // and this user may not write there. In some containers that does not hold, and the test
        // is skipped.
        if (stat("/", &st) != 0 || st.st_uid != 0 || os::check_write("/").access == WriteAccess::kAllowed) {
            GTEST_SKIP() << "no directory of another user that this user may not write in";
        }
    }
    EXPECT_EQ(checked_as_user(dir), expected(WriteAccess::kOtherOwner, "it belongs to the user root"));
}

TEST(AccessChecksWords, TheSubjectIsTheOneGiven) {
    // The second argument takes the place of "it" at the front of the phrase, and detail supplies
    // the owner's name. An allowed result gives no words at all, even with a subject.
    EXPECT_EQ(os::write_denial({.access = WriteAccess::kOtherOwner, .detail = "ann"}, "its directory"),
              "its directory belongs to the user ann");
    EXPECT_EQ(os::write_denial({.access = WriteAccess::kReadOnlyFileSystem, .detail = ""}),
              "it is on a read-only file system");
    EXPECT_EQ(os::write_denial({.access = WriteAccess::kAllowed, .detail = ""}, "its directory"), "");
}

TEST_F(AccessChecks, ReadErrorOfAnUnreadableFile) {
    const std::string dir = own_dir("files", fs::perms::owner_all | kReadAndSearch);
    const std::string readable = dir + "/FKEY.LST";
    const std::string unreadable = dir + "/PRINTER.DAT";
    for (const std::string& f : {readable, unreadable}) {
        test_support::write_file(f, "x");
        test_support::give_to_unprivileged_user(f);
    }
    // Mode 0200 leaves the owner write permission only, so even the file's own user is refused
    // when reading.
    fs::permissions(unreadable, fs::perms::owner_write);
    EXPECT_EQ(as_unprivileged_user([&] { return os::read_error(readable); }), "");
    EXPECT_EQ(as_unprivileged_user([&] { return os::read_error(unreadable); }), "Permission denied");
    EXPECT_EQ(os::read_error(dir + "/missing"), "No such file or directory");
}

}  // namespace
