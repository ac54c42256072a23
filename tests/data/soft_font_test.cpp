#include "data/soft_font.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// A soft-font file's start: height bytes at the given position (from 1),
// the name after `lead` control characters and blanks from the 51st byte.
std::string font_file(std::size_t height_at, unsigned char high, unsigned char low, const std::string& lead,
                      const std::string& name, std::size_t size = 80) {
    std::string bytes(size, ' ');
    bytes[height_at - 1] = static_cast<char>(high);
    bytes[height_at] = static_cast<char>(low);
    const std::string tail = lead + name;
    bytes.replace(50, tail.size(), tail);
    return bytes;
}

TEST(SoftFontInfo, HeightAndName) {
    struct Case {
        std::string bytes;
        int points;
        std::string name;
    };
    const Case cases[] = {
        // 200 quarter-dots x 0.06 = 12 points.
        {font_file(26, 0, 200, "", "Times Roman 12pt"), 12, "Times Roman 12pt"},
        // 26th byte above 7: the header starts a byte earlier.
        {font_file(25, 0, 200, "", "Courier          "), 12, "Courier"},
        // 0x0190 = 400 quarter-dots is 24 points.
        {font_file(26, 1, 144, "", "Helv"), 24, "Helv"},
        // A first height byte of 7 or more gives no height.
        {font_file(26, 7, 0, "", "Big"), 0, "Big"},
        // Halves go to the even neighbour: 25 x 0.06 = 1.5 -> 2, 75 x 0.06 = 4.5 -> 4.
        {font_file(26, 0, 25, "", "Half"), 2, "Half"},
        {font_file(26, 0, 75, "", "Half"), 4, "Half"},
        // Control characters and blanks before the name are skipped, up to the 60th byte.
        {font_file(26, 0, 200, std::string("\x1B\x01 \t", 4), "Univers"), 12, "Univers"},
        {font_file(26, 0, 200, std::string(12, ' '), "Gothic"), 12, "Gothic"},
        // Nothing but zero bytes up to the 60th: the file name stands for the name.
        {font_file(26, 0, 200, "", std::string(17, '\0')), 12, "TMS12.SFP"},
    };
    for (const Case& c : cases) {
        const data::SoftFontInfo info = data::soft_font_info("TMS12.SFP", c.bytes);
        EXPECT_TRUE(info.ok) << info.error;
        EXPECT_EQ(info.points, c.points) << c.name;
        EXPECT_EQ(info.name, c.name);
    }
    // A 67-byte file whose name runs to its end.
    const data::SoftFontInfo shortest =
        data::soft_font_info("X.SFP", font_file(26, 0, 200, std::string(9, ' '), "Name", 67));
    EXPECT_TRUE(shortest.ok);
    EXPECT_EQ(shortest.name, "Name");
}

TEST(SoftFontInfo, FilesTooShortOrMissingAreNamedWithTheReason) {
    test_support::TempDir dir;
    test_support::ChangeDir cd(dir.path());
    test_support::write_file(dir / "EMPTY.SFP", "");
    test_support::write_file(dir / "SHORT.SFP", std::string(66, 'x'));
    test_support::write_file(dir / "good.sfp", font_file(26, 0, 200, "", "Good font"));
    struct Case {
        const char* name;
        std::string error;
    };
    const Case cases[] = {
        {"EMPTY.SFP", "EMPTY.SFP is not a soft font: it holds 0 bytes, fewer than the 67 of a font header."},
        {"SHORT.SFP", "SHORT.SFP is not a soft font: it holds 66 bytes, fewer than the 67 of a font header."},
        {"NONE.SFP", "NONE.SFP could not be opened (DOS error 2)."},
    };
    for (const Case& c : cases) {
        const data::SoftFontInfo info = data::read_soft_font_info(c.name);
        EXPECT_FALSE(info.ok) << c.name;
        EXPECT_EQ(info.error, c.error);
        EXPECT_EQ(info.points, 0);
    }
    const data::SoftFontInfo good = data::read_soft_font_info("C:" + dir.str() + "/GOOD.SFP");
    EXPECT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.name, "Good font");
    EXPECT_EQ(good.points, 12);
}

}  // namespace
