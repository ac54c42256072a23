// The words for a job file that could not be opened: "access denied" is a
// second copy's lock only when the file and its directory may be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/status.h"
#include "data/job_files.h"
#include "os/file_services.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Everyone may read and search and nobody may write (0555); with owner_all added it becomes 0755.
constexpr fs::perms kReadAndSearch = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// No lock is held in any case: the status is handed in as access denied each time, and the reason
// must come from the permissions found on disk. "In use" is what remains when both the file and
// its directory can be written.
TEST(JobFilesOpenFailure, AccessDeniedSaysWhy) {
    struct Case {
        const char* what;
        bool file_there;
        fs::perms file_perms;
        fs::perms dir_perms;
        const char* why;
    };
    for (const Case& c : {
             Case{"locked", true, fs::perms::owner_read | fs::perms::owner_write,
                  fs::perms::owner_all | kReadAndSearch, "it is in use by another program"},
             Case{"read-only file", true, fs::perms::owner_read, fs::perms::owner_all | kReadAndSearch,
                  "it is read-only"},
             Case{"read-only directory", false, fs::perms::none, kReadAndSearch,
                  "its directory is read-only"},
         }) {
        test_support::TempDir top;
        // The other user has to pass through the top directory to reach data.
        fs::permissions(top.path(), fs::perms::owner_all | kReadAndSearch);
        const fs::path dir = top / "data";
        fs::create_directory(dir);
        test_support::give_to_unprivileged_user(dir.string());
        if (c.file_there) {
            test_support::write_file(dir / "Jobs.KTB", "");
            test_support::give_to_unprivileged_user((dir / "Jobs.KTB").string());
            fs::permissions(dir / "Jobs.KTB", c.file_perms);
        }
        fs::permissions(dir, c.dir_perms);
        test_support::ChangeDir cd(dir);
        // Root is not held back by missing write permission, so the question is asked as a user
        // whom the mode bits bind.
        const std::string text = test_support::as_unprivileged_user([] {
            return data::open_failure_text({base::Status::kAccessDenied, "Jobs.KTB", {}, false});
        });
        EXPECT_EQ(text, std::string("Jobs.KTB could not be opened (error 5: ") + c.why + ")") << c.what;
        // The owner gets write permission back so that the temporary tree can be removed.
        fs::permissions(dir, fs::perms::owner_all);
    }
}

// No file is set up here, as the expected words follow from the status handed in.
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
    // These 32 bytes are the whole file, while two records of 109 bytes would take 218 more.
    std::string jobs(32, '\0');
    jobs[0] = 'S';
    jobs[1] = 109;
    jobs[9] = 3;  // next record 3: two records, none there
    test_support::write_file(dir / "Jobs.KTB", jobs);
    // The status handed in speaks of a bad signature, so the words about length show that the file
    // itself is examined, by its name in the current directory.
    EXPECT_EQ(data::open_failure_text({base::Status::kBadSignature, "Jobs.KTB", {}, false}),
              "Jobs.KTB could not be opened (error 228: the file is shorter than its header says)");
}

}  // namespace
