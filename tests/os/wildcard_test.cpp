/*
 * Checks wildcard_match against a table of DOS patterns and names, in which case is ignored and
 * name and extension are matched separately.
 */
#include <gtest/gtest.h>

#include "os/name_match.h"

using os::wildcard_match;

TEST(WildcardMatch, MatchesAsDosDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // In "J*S.KTB" the star takes "obNo" of JobNos and leaves the s. "JOB?" has room for one more
    // character, so JOBXY fails. In "?OB" the question mark takes the O of "OB", and the next O
    // then meets B.
    const Case cases[] = {
        {"*.ktb", "Jobs.KTB", true},
        {"*.KTB", "config.ktb", true},
        {"*.KTB", "Jobs.KTB.old", false},
        {"*.*", "README", true},
        {"*.*", "Jobs.KTB", true},
        {"*", "README", true},
        {"*", "Jobs.KTB", false},     // "*" alone: names without an extension
        {"JOB?.*", "JOB.TXT", true},  // "?" also matches the blank padding
        {"JOB?.*", "JOBS.KTB", true},
        {"JOB?.*", "JOBXY.KTB", false},
        {"?OB.KTB", "OB.KTB", false},  // but not in the middle
        {"J*S.KTB", "JobNos.KTB", true},
        {"BACKUP.A??", "BackUp.ARJ", true},
        {"BACKUP.A??", "BackUp.A", true},
        {"DESCRIPT.*", "descript.ion", true},
        {"*.ZIP", "My Long Back-up Name.zip", true},
        {"*.LZH", "BackUp.lzh", true},
        {"JOBS.KTB", "Jobs.KTB", true},
        {"JOBS.KTB", "Jobs.KTBX", false},
        {"*.", "README", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}
