// The words for a job file that could not be opened: "access denied" is a
// second copy's lock only when the file and its directory may be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/byte_order.h"
#include "base/status.h"
#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "keyfile/file_manager.h"
#include "os/file_services.h"
#include "support/job_dir.h"
#include "support/other_user.h"
#include "support/temp_dir.h"
#include "tools/sample.h"

namespace {

namespace fs = std::filesystem;

// Checks that the message for a job file that could not be opened gives a cause found on disk, not
// just the status. The tests work in a temporary directory made the current one, because the file
// names passed are relative. The earlier tests hand over a status they make up themselves and
// compare the whole text. The last one damages a sample book, then has both the start-up
// inspection and a real open judge it, and the two must name the same damage.
constexpr fs::perms kReadAndSearch = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

TEST(JobFilesOpenFailure, AccessDeniedSaysWhy) {
    struct Case {
        const char* what;
        bool file_there;
        fs::perms file_perms;
        fs::perms dir_perms;
        const char* why;
    };
    // The status is the same in all three rows, so only the permissions can change the words. In
    // the first row the file (0600) and the directory (0755) are both writable, which leaves a
    // lock as the cause. In the last row there is no file, so its file_perms go unused.
    for (const Case& c : {
             Case{"locked", true, fs::perms::owner_read | fs::perms::owner_write,
                  fs::perms::owner_all | kReadAndSearch, "it is in use by another program"},
             Case{"read-only file", true, fs::perms::owner_read, fs::perms::owner_all | kReadAndSearch,
                  "it is read-only"},
             Case{"read-only directory", false, fs::perms::none, kReadAndSearch,
                  "its directory is read-only"},
         }) {
        test_support::TempDir top;
        // Mode 0755 lets the unprivileged user pass through to the data directory below.
        fs::permissions(top.path(), fs::perms::owner_all | kReadAndSearch);
        const fs::path dir = top / "data";
        fs::create_directory(dir);
        test_support::give_to_unprivileged_user(dir.string());
        if (c.file_there) {
            test_support::write_file(dir / "Jobs.KTB", "");
            // The owner bits set next count for the unprivileged user only if it owns the file.
            test_support::give_to_unprivileged_user((dir / "Jobs.KTB").string());
            fs::permissions(dir / "Jobs.KTB", c.file_perms);
        }
        // Set after the file is written, since a directory of mode 0555 takes no new entries from
        // an ordinary user.
        fs::permissions(dir, c.dir_perms);
        test_support::ChangeDir cd(dir);
        // Root passes over permission bits, so the text is asked for as a user whom they bind.
        const std::string text = test_support::as_unprivileged_user([] {
            return data::open_failure_text({base::Status::kAccessDenied, "Jobs.KTB", {}, false});
        });
        EXPECT_EQ(text, std::string("Jobs.KTB could not be opened (error 5: ") + c.why + ")") << c.what;
        // Write permission is needed again to remove what the directory holds.
        fs::permissions(dir, fs::perms::owner_all);
    }
}

TEST(JobFilesOpenFailure, OtherErrorsKeepTheirWords) {
    EXPECT_EQ(data::open_failure_text({base::Status::kBadKeyLength, "JobNdx.KTB", {}, false}),
              "JobNdx.KTB could not be opened (error " + base::to_string(base::Status::kBadKeyLength) +
                  ": its key or record length is not the one this file has in the program)");
}

}  // namespace

namespace {

// A header refused at open is named with its damage.
TEST(JobFilesOpenFailure, ARefusedHeaderIsNamedWithItsDamage) {
    test_support::TempDir dir;
    test_support::ChangeDir cd(dir.path());
    // The header alone, so a count of records above zero already promises more than the file's 32
    // bytes.
    std::string jobs(32, '\0');
    jobs[0] = 'S';
    jobs[1] = 109;
    jobs[9] = 3;  // next record 3: two records, none there
    test_support::write_file(dir / "Jobs.KTB", jobs);
    EXPECT_EQ(data::open_failure_text({base::Status::kBadSignature, "Jobs.KTB", {}, false}),
              "Jobs.KTB could not be opened (error 228: the file is shorter than its header says)");
}

}  // namespace

namespace {

// Files whose counts do not agree are refused at open and named at
// start-up with how they disagree: JobNdx.KTB and JobNos.KTB swapped (both
// hold 7-byte keys), a history index that counts a key more.
TEST(JobFilesOpenFailure, FilesWhoseCountsDisagreeAreNamed) {
    struct Case {
        const char* what;
        void (*damage)(const std::filesystem::path& dir);
        const char* text;
    };
    const Case cases[] = {
        {"JobNdx.KTB and JobNos.KTB swapped",
         [](const std::filesystem::path& dir) {
             // Held in memory first, as the next line overwrites JobNdx.KTB.
             const std::string codes = test_support::read_file(dir / "JobNdx.KTB");
             test_support::write_file(dir / "JobNdx.KTB", test_support::read_file(dir / "JobNos.KTB"));
             test_support::write_file(dir / "JobNos.KTB", codes);
         },
         "JobNdx.KTB is damaged: it holds {jobs} keys for the {lines} lines of Jobs.KTB"},
        {"a history key too many",
         [](const std::filesystem::path& dir) {
             std::string months = test_support::read_file(dir / "YTDndx.KTB");
             // The pointer goes into the string's own buffer, so raising the 24-bit count at
             // offset 3 changes the bytes written back. The entries stay as they were: with n of
             // them, the count says n + 1.
             auto* count = reinterpret_cast<std::uint8_t*>(months.data()) + 3;
             base::put24(count, base::get24(count) + 1);
             test_support::write_file(dir / "YTDndx.KTB", months);
         },
         "YTDndx.KTB is damaged: its root is a node without children that does not hold all its entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        test_support::ChangeDir cd(dir.path());
        std::string error;
        ASSERT_TRUE(tools::write_sample({100, 1996, 5}, error)) << error;
        // Counted while the files are still whole. With 40 jobs and 100 lines, say, the swapped
        // case expects "it holds 40 keys for the 100 lines".
        const auto [jobs, lines] = test_support::jobs_and_lines();
        std::string text = c.text;
        for (const auto& [mark, n] : {std::pair<std::string, int>{"{jobs}", jobs}, {"{lines}", lines}})
            if (const auto at = text.find(mark); at != std::string::npos)
                text.replace(at, mark.size(), std::to_string(n));
        c.damage(dir.path());
        // The inspection runs before the index manager is started, so it doesn't depend on it.
        const data::DataDirState state = data::inspect_data_dir();
        const data::FileCondition* damaged = data::first_damaged(state);
        ASSERT_NE(damaged, nullptr);
        EXPECT_EQ(data::damage_text(*damaged), text);
        ASSERT_EQ(keyfile::start_index_manager(3, 2), base::Status::kOk);
        const data::OpenResult opened = data::open_job_files();
        EXPECT_NE(opened.status, base::Status::kOk);
        EXPECT_NE(data::open_failure_text(opened).find(damaged->what), std::string::npos)
            << data::open_failure_text(opened);
        // Number 0 being free again shows that the refused open kept no index file open.
        EXPECT_EQ(keyfile::free_index_number(), 0) << "every file closed again";
        // Ended in each round, so that the next case can start the manager afresh.
        ASSERT_EQ(keyfile::end_index_manager(), base::Status::kOk);
    }
}

}  // namespace
