// Every selector the program passes must draw all its captions inside the two
// bar rows, each inside the screen and none over another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"
#include "ui/widgets/function_key_list.h"

namespace {

// Apart from a leading row prefix such as "+24", each character is one key code. A selector
// missing here is not checked below.
const char* const kProgramSelectors[] = {
    "120AQ", "120aQ", "12AC", "12AC=", "12AC-", "12AC^", "12370AC", "120AC", "!2C", "FC",    "SC",
    "C",     "F^",    "BCo",  "+24F",  "l",     "L",     "IDL",     "7oC",   "7C",  "APNSQ", "ANPCS",
};
// Each of these is tried twice, as it stands and with "A" in front, so "oC" also gives "AoC".
const char* const kMessageBoxSelectors[] = {"o", "oC", "Fs", "yn"};

std::vector<std::string> all_selectors() {
    std::vector<std::string> out(std::begin(kProgramSelectors), std::end(kProgramSelectors));
    for (const char* s : kMessageBoxSelectors) {
        out.emplace_back(s);
        out.push_back(std::string("A") + s);
    }
    return out;
}

// Cuts the plus sign and two row digits: "+24F" becomes "F". A prefix with a single digit would
// lose its first code.
std::string codes_of(const std::string& selector) {
    return selector[0] == '+' ? selector.substr(3) : selector;
}

TEST(FkeySelectors, ProjectListDrawsEverySelectorWithoutOverlaps) {
    const auto file = widgets::parse_fkey_list(
        test_support::read_file(std::filesystem::path(LW_SOURCE_DIR) / "share" / "FKEY.LST"));
    // Stops on an empty list, since the built-in table alone lacks many of these codes and every
    // later failure would only repeat that.
    ASSERT_FALSE(file.empty());
    for (const std::string& sel : all_selectors()) {
        SCOPED_TRACE(sel);
        const auto bar = widgets::layout_fkeys(sel, file);
        EXPECT_GE(bar.row, 1);
        EXPECT_LE(bar.row + 1, 25);
        std::string drawn;
        std::vector<std::pair<int, int>> spans;
        for (const auto& k : bar.keys) {
            drawn += k.code;
            // With cap and label equally long, one span stands for both rows in the overlap check.
            ASSERT_EQ(k.cap.size(), k.label.size());
            ASSERT_FALSE(k.cap.empty());
            // The last column is inclusive: six characters from column 75 end at 80, the edge of
            // the screen.
            const int last = k.column + static_cast<int>(k.cap.size()) - 1;
            EXPECT_GE(k.column, 1) << k.code;
            EXPECT_LE(last, 80) << k.code;
            spans.emplace_back(k.column, last);
        }
        // Keys come in table order, so both strings are sorted before comparing. A code left out
        // or drawn twice then shows as a difference.
        std::string wanted = codes_of(sel);
        std::sort(wanted.begin(), wanted.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, wanted) << "every code is defined once";
        // Once the spans are sorted by first column, comparing neighbours is enough. Spans 1 to 4
        // and 5 to 8 may touch, but 1 to 5 and 5 to 8 overlap.
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_LT(spans[i - 1].second, spans[i].first) << "captions overlap at column " << spans[i].first;
    }
}

TEST(FkeySelectors, FileOnlyCodesNeedTheList) {
    // Without FKEY.LST the built-in table has none of the codes only the file defines.
    for (char c : std::string("!01237=-^BDILl"))
        EXPECT_TRUE(widgets::layout_fkeys(std::string(1, c), {}).keys.empty()) << c;
}

}  // namespace
