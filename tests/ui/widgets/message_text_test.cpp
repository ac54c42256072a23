/*
 * Checks how a message is split into a title and wrapped lines, and how highlight marks become
 * column ranges. Wrapped lines keep their | marks, and the ranges are worked out for one line at a
 * time, so a highlight that crosses a line end has to be closed there and opened again on the next
 * line.
 */
#include "ui/widgets/message_text.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(MessageText, SplitsTitleAtFirstMark) {
    // The literal is broken after each \xFE because a hex escape swallows any hex digits behind
    // it, and C and d are both hex digits.
    auto t = widgets::wrap_message(
        "Disk Error\xFE"
        "Check the drive\xFE"
        "door",
        40);
    EXPECT_EQ(t.title, "Disk Error");
    EXPECT_EQ(t.lines, Lines{"Check the drive\xFE"
                             "door"});
    t = widgets::wrap_message("no title here", 40);
    EXPECT_EQ(t.title, "");
    EXPECT_EQ(t.lines, Lines{"no title here"});
}

TEST(MessageText, WrapsWordsToWidthLessThree) {
    // Width 21 without breaks leaves 18 characters per line.
    auto t = widgets::wrap_message("aaaa bbbb cccc dddd eeee ffff", 21);
    // A fourth word would make 19 characters, one too many.
    EXPECT_EQ(t.lines, (Lines{"aaaa bbbb cccc", "dddd eeee ffff"}));
    t = widgets::wrap_message("123456789012345678 x", 21);
    EXPECT_EQ(t.lines, (Lines{"123456789012345678", "x"}));
}

TEST(MessageText, LineBreaksAndTheirRules) {
    // Both ~ and 13 break a line. Spaces or a 10 right after a break are dropped, so 13 10 is one
    // break, and a break at the end adds no line.
    struct {
        std::string body;
        Lines lines;
    } cases[] = {
        {"one~two", {"one", "two"}},
        {"one~~two", {"one", "", "two"}},
        {"one~   two", {"one", "two"}},
        {"one~\ntwo", {"one", "two"}},
        {"one\r\ntwo\rthree", {"one", "two", "three"}},
        {"tab\nbed", {"tab\nbed"}},  // 10 kept when it follows no break
        {"end~", {"end"}},
    };
    for (const auto& c : cases) EXPECT_EQ(widgets::wrap_message(c.body, 40).lines, c.lines) << c.body;
}

TEST(MessageText, BreakGivesOneMoreColumn) {
    // With a break in the body the line width is width - 2 (19 at width 21).
    auto t = widgets::wrap_message("1234567890123456789~x", 21);
    EXPECT_EQ(t.lines, (Lines{"1234567890123456789", "x"}));
    t = widgets::wrap_message("1234567890123456789", 21);
    EXPECT_EQ(t.lines, (Lines{"123456789012345678", "9"}));
}

TEST(MessageText, HighlightContinuesOnNextLine) {
    auto t = widgets::wrap_message("Please |erase the old data now| ok", 21);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0], "Please |erase the|");
    EXPECT_EQ(t.lines[1], "|old data now| ok");
    // A span counts visible columns from 0 and leaves its end out: "Please " takes 0 to 6, the
    // highlight 7 to 15.
    EXPECT_EQ(widgets::highlight_spans(t.lines[0]), (std::vector<std::pair<int, int>>{{7, 16}}));
    EXPECT_EQ(widgets::highlight_spans(t.lines[1]), (std::vector<std::pair<int, int>>{{0, 12}}));
    // Marks take no room: this fits 18 visible characters exactly.
    EXPECT_EQ(widgets::wrap_message("|123456789012345678|", 21).lines, Lines{"|123456789012345678|"});
}

TEST(MessageText, HighlightAcrossAnExplicitBreakStaysHighlighted) {
    auto t = widgets::wrap_message("|one~two| three", 40);
    EXPECT_EQ(t.lines, (Lines{"|one|", "|two| three"}));
}

TEST(MessageText, OverlongWordIsCut) {
    auto t = widgets::wrap_message(std::string(40, 'x'), 21);
    EXPECT_EQ(t.lines, (Lines{std::string(18, 'x'), std::string(18, 'x'), std::string(4, 'x')}));
}

TEST(MessageText, StopsAtOneHundredLines) {
    std::string body;
    for (int i = 0; i < 150; ++i) body += "line~";
    EXPECT_EQ(widgets::wrap_message(body, 40).lines.size(), 100u);
}

TEST(MessageText, SpansLeftOpenRunToLineEnd) {
    EXPECT_EQ(widgets::strip_marks("a|bc|d|ef"), "abcdef");
    // The third mark has no partner, so its span runs to the end of the line, 6. An empty pair
    // gives no span.
    EXPECT_EQ(widgets::highlight_spans("a|bc|d|ef"), (std::vector<std::pair<int, int>>{{1, 3}, {4, 6}}));
    EXPECT_TRUE(widgets::highlight_spans("||plain").empty());
}

}  // namespace
