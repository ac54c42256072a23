// The figures, the method table, the pattern rule and the finished notice of
// the back-up and the restore, without a screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "maint/backup_method.h"
#include "maint/finished_notice.h"
#include "maint/size_texts.h"
#include "maint/transfer_options.h"

namespace {

using base::operator""_cp;
using maint::BackupMethod;
using Argv = std::vector<std::string>;

// Exactly 354 × 1,024 bytes, so the kilobyte figures expected for this disk come out whole, with
// no cutting or rounding involved.
constexpr std::uint64_t k360 = 362'496;    // an empty 360 kB floppy, free and total
// About 1.39 megabytes: a figure that is rounded shows 1.4 and one that is cut would show 1.3, so
// this size tells the two apart.
constexpr std::uint64_t k144 = 1'457'664;  // an empty 1.44 MB floppy

// The amount to back up is cut while the free space of a disk is rounded in megabytes, so the two
// figures can't share one formatter. 600,000 bytes are 585.9 kB and show as 585kb.
TEST(BackupTexts, SizesOfTheBackUpWindow) {
    EXPECT_EQ(maint::bytes_text(600'000), "585kb");    // three files of 200,000 bytes
    EXPECT_EQ(maint::bytes_text(1'572'864), "1.5Mb");  // cut, not rounded
    EXPECT_EQ(maint::bytes_text(2'097'151), "1.9Mb");  // still cut
    EXPECT_EQ(maint::bytes_text(2'097'152), "2Mb");    // no ".0"
    EXPECT_EQ(maint::bytes_text(1'023'999), "999kb");  // just below 1,000 kB
    EXPECT_EQ(maint::free_space_text(k360), "354kb");
    EXPECT_EQ(maint::free_space_text(10'240), " 10kb");  // the picture "###kb"
    EXPECT_EQ(maint::free_space_text(k144), "1.4Mb");    // rounded
    // Free space equal to the total is what makes a disk count as empty; otherwise the total is
    // shown, in kilobytes or megabytes according to its own size.
    EXPECT_EQ(maint::capacity_text(k360, k360), "(empty disk)");
    EXPECT_EQ(maint::capacity_text(100'000, k360), "(of 354k total)");
    EXPECT_EQ(maint::capacity_text(100'000, k144), "(of 1.4Mb total)");
}

// The disk in the drive counts as the first, whatever room it has, and the rest is divided by a
// whole disk and rounded up. For 1,572,864 bytes, 1,210,368 remain after the first 362,496; that
// is 3.3 disks, so four more and five in all.
TEST(BackupTexts, DisksNeeded) {
    struct Case {
        std::uint64_t bytes, free, total;
        bool archiver;
        std::uint64_t disks;
        // A plain copy gives one number. An archiver gives a range from 1, as the packed size
        // isn't known beforehand, but a count of one stays a single number.
        const char* text;
    } cases[] = {
        {600'000, k360, k360, false, 2, " 2"},
        {600'000, k360, k360, true, 2, "1 to  2"},
        {1'572'864, k360, k360, true, 5, "1 to  5"},
        {1'572'864, k360, k360, false, 5, " 5"},
        {k360, k360, k360, true, 1, " 1"},  // exactly full: one disk
        {300'000, 0, k360, false, 2, " 2"},
        {40'000'000, k360, k360, false, 111, "111"},  // more disks than the picture holds: not cut
        {600'000, 0, 0, false, 2, " 2"},              // a disk that gives no size: no endless count
    };
    for (const Case& c : cases) {
        const std::uint64_t n = maint::disks_needed(c.bytes, c.free, c.total);
        EXPECT_EQ(n, c.disks) << c.bytes;
        EXPECT_EQ(maint::disks_needed_text(n, c.archiver), c.text) << c.bytes;
    }
}

TEST(BackupTexts, FiguresOfTheRestoreWindowAndTheMemory) {
    EXPECT_EQ(maint::disk_size_text(k360), "354k disk");
    EXPECT_EQ(maint::disk_size_text(k144), "1.4Mb disk");
    EXPECT_EQ(maint::disk_size_text(2'097'152), "2Mb disk");
    // Right-aligned in seven columns, unlike the unpadded text of the back-up window for the same
    // amounts.
    EXPECT_EQ(maint::restore_bytes_text(600'000), "  585kb");
    EXPECT_EQ(maint::restore_bytes_text(1'572'864), "  1.5Mb");
    // The picture is seven columns wide, comma included: 99,999 gets one leading blank and 999,999
    // fills it.
    EXPECT_EQ(maint::memory_text(99'999), " 99,999");
    EXPECT_EQ(maint::memory_text(999'999), "999,999");
    // MemAvailable of a machine today: megabytes, which the picture holds.
    EXPECT_EQ(maint::memory_text(22'429'679'616ull), " 21,390M");
    // A comma place with no digit before it turns blank, so the width stays five.
    EXPECT_EQ(maint::number_text("#,###", 7), "    7");
    // The value counts units of the last decimal place, so 123,456 reads as 12345.6; digits beyond
    // the picture widen the text instead of being lost.
    EXPECT_EQ(maint::number_text("###.#", 123'456), "12345.6");
}

// At most eight characters may stand before the dot and three after it, and a name without a dot
// may have three at most. A directory in front isn't counted: the dot of C:\DATA\*.KTB is the
// tenth character of the whole string, yet the pattern is valid.
TEST(BackupTexts, ThePatternRule) {
    struct Case {
        const char* pattern;
        bool valid;
    } cases[] = {
        {"*.ktb", true},
        {"*.KTB", true},
        {"ABCDEFGH.KTB", true},
        {"C:\\DATA\\*.KTB", true},
        {"ABCDEFGHIJ.K", false},  // ten characters before the dot: the dot at 11
        {"ABCDEFGHI.K", false},   // the dot at 10
        {"ABCDEFGH.KTBX", false},
        {"*.KTBX", false},
        {"ABC", true},
        {"ABCD", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(maint::valid_data_pattern(c.pattern), c.valid) << c.pattern;
}

TEST(BackupMethods, TextsPatternsAndNormalising) {
    // The method is passed by reference: a number outside the table is replaced in the caller's
    // variable as well, here 7 by 1, while a valid one is left alone.
    std::int16_t stored = 7;
    EXPECT_EQ(maint::normalise_method(stored), BackupMethod::kDosCopy);
    EXPECT_EQ(stored, 1);
    stored = 3;
    EXPECT_EQ(maint::normalise_method(stored), BackupMethod::kLha);
    EXPECT_EQ(stored, 3);
    struct Case {
        BackupMethod method;
        const char* text;
        const char* offered;
        const char* archive;
    } cases[] = {{BackupMethod::kDosCopy, "DOS Copy", "*.ktb", ""},
                 {BackupMethod::kArj, "ARJ", "*.ARJ", "BACKUP.ARJ"},
                 {BackupMethod::kLha, "LHARC", "*.LZH", "BACKUP.LZH"},
                 {BackupMethod::kZip, "PKZIP", "*.ZIP", "BACKUP.ZIP"}};
    for (const Case& c : cases) {
        EXPECT_EQ(maint::method_text(c.method), c.text);
        // Only the plain copy hands back the caller's pattern; each archiver offers its own
        // extension instead.
        EXPECT_EQ(maint::offered_pattern(c.method, "*.ktb"), c.offered);
        EXPECT_EQ(maint::archive_name(c.method), c.archive);
    }
}

TEST(BackupMethods, TheArgumentVectors) {
    // A name that starts with a dash gets "./" in front, or the archiver would take it for an
    // option.
    const Argv names{"Config.KTB", "Jobs.KTB", "-x.ktb"};
    // ARJ and LHA get the same update command whether or not the archive exists; only zip's
    // depends on it.
    for (const bool exists : {false, true}) {
        EXPECT_EQ(maint::backup_command(BackupMethod::kArj, "/f/A", names, exists),
                  (Argv{"arj", "u", "/f/A/BackUp", "Config.KTB", "Jobs.KTB", "./-x.ktb", "-i1", "-e", "-y"}));
        // The directory comes with a trailing slash here and without one for ARJ; neither may lead
        // to a doubled or missing slash in the path.
        EXPECT_EQ(maint::backup_command(BackupMethod::kLha, "/f/A/", names, exists),
                  (Argv{"jlha", "u", "/f/A/BackUp.lzh", "Config.KTB", "Jobs.KTB", "./-x.ktb"}));
    }
    // zip updates an archive that is there and makes a new one without -u.
    EXPECT_EQ(maint::backup_command(BackupMethod::kZip, "/f/A", names, true),
              (Argv{"zip", "-u", "/f/A/BackUp", "Config.KTB", "Jobs.KTB", "./-x.ktb"}));
    EXPECT_EQ(maint::backup_command(BackupMethod::kZip, "/f/A", names, false),
              (Argv{"zip", "/f/A/BackUp", "Config.KTB", "Jobs.KTB", "./-x.ktb"}));
    EXPECT_EQ(maint::backup_archive_path(BackupMethod::kArj, "/f/A/"), "/f/A/BackUp.arj");
    EXPECT_EQ(maint::backup_archive_path(BackupMethod::kZip, "/f/A"), "/f/A/BackUp.zip");
    // DOS: ARJ e A:BACKUP.ARJ   -r -i1
    EXPECT_EQ(maint::restore_command(BackupMethod::kArj, "/f/A/BACKUP.ARJ"),
              (Argv{"arj", "e", "/f/A/BACKUP.ARJ", "-i1", "-y", "-v"}));
    EXPECT_EQ(maint::restore_command(BackupMethod::kLha, "/f/A/BACKUP.LZH"),
              (Argv{"jlha", "ef", "/f/A/BACKUP.LZH"}));
    EXPECT_EQ(maint::restore_command(BackupMethod::kZip, "/f/A/BACKUP.ZIP"),
              (Argv{"unzip", "-o", "/f/A/BACKUP.ZIP"}));
    EXPECT_TRUE(maint::backup_succeeded(BackupMethod::kZip, 12));  // nothing to update
    // Code 12 is excused for a zip back-up alone; from another archiver, or in a restore, it
    // counts as a failure.
    EXPECT_FALSE(maint::backup_succeeded(BackupMethod::kArj, 12));
    EXPECT_FALSE(maint::backup_succeeded(BackupMethod::kArj, 1));
    EXPECT_FALSE(maint::restore_succeeded(12));
}

// The floppy line depends on the drive (A: and B: have it, C: doesn't) and the line about archiver
// errors on the archiver flag. A reported problem turns "Finished" into "Failed" and is added
// last.
TEST(FinishedNotice, TheLinesByDriveMethodAndOutcome) {
    using maint::Transfer;
    struct Case {
        maint::FinishedNotice notice;
        std::string text;
    } cases[] = {
        {{.transfer = Transfer::kBackup, .drive = "A:", .archiver = false},
         std::string("Back-up Finished■You can remove the floppy disk now."_cp)},
        {{.transfer = Transfer::kRestore, .drive = "B:", .archiver = true},
         std::string(
             "Restore Finished■You can remove the floppy disk now.~~Check the screen for ARJ/LZH/ZIP errors."_cp)},
        {{.transfer = Transfer::kBackup, .drive = "C:", .archiver = false},
         std::string("Back-up Finished■"_cp)},
        {{.transfer = Transfer::kBackup, .drive = "C:", .archiver = true},
         std::string("Back-up Finished■~~Check the screen for ARJ/LZH/ZIP errors."_cp)},
        {{.transfer = Transfer::kRestore,
          .drive = "A:",
          .archiver = true,
          .problems = {"arj ended with exit code 3."}},
         std::string("Restore Failed■You can remove the floppy disk now.~~Check the screen for ARJ/LZH/ZIP "
                     "errors.~~arj ended with exit code 3."_cp)},
    };
    for (const Case& c : cases) EXPECT_EQ(maint::finished_notice_text(c.notice), c.text);
}

}  // namespace
