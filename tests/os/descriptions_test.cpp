/*
 * Parses description lists and looks names up in them, first from a literal string and then from a
 * list found in a temporary host directory. Lookups go through description_of, which ignores case
 * and answers with an empty string both for an unlisted name and for a name listed without a text.
 */
#include "os/descriptions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "os/directories.h"
#include "os/drives.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(Descriptions, EachLineIsANameAndItsDescription) {
    const os::Descriptions d = os::parse_descriptions(
        "JOBS.KTB   The job lines\r\n  config.ktb\tSettings  \r\n\r\nEMPTY.TXT\nbroken line without end");
    EXPECT_EQ(os::description_of(d, "Jobs.KTB"), "The job lines");
    EXPECT_EQ(os::description_of(d, "CONFIG.KTB"), "Settings");
    EXPECT_EQ(os::description_of(d, "empty.txt"), "");
    EXPECT_EQ(os::description_of(d, "BROKEN"), "line without end");
    EXPECT_EQ(os::description_of(d, "OTHER.TXT"), "");
    EXPECT_TRUE(os::parse_descriptions("").by_name.empty());
}

TEST(Descriptions, TheFirstDescriptFileOfTheDirectoryIsRead) {
    os::reset_drive_table();
    test_support::TempDir tmp;
    // The 40000 blanks put LATE.TXT beyond the part of the file that is read, so looking it up
    // gives an empty string.
    test_support::write_file(tmp / "Descript.ion", "JOBS.KTB The job lines\r\n" + std::string(40000, ' ') +
                                                       "\r\nLATE.TXT past the limit\r\n");
    test_support::write_file(tmp / "descript.aaa", "JOBS.KTB Not this one\r\n");
    const std::string dir = os::dos_directory_of(fs::canonical(tmp.path()).string()) + "\\";
    const os::Descriptions d = os::read_descriptions(dir);
    EXPECT_EQ(os::description_of(d, "JOBS.KTB"), "The job lines");
    EXPECT_EQ(os::description_of(d, "LATE.TXT"), "");
    EXPECT_TRUE(os::read_descriptions(dir + "MISSING\\").by_name.empty());
}

}  // namespace
