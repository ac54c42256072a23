/*
 * Checks how a help file held in one string is indexed and read back. index_help_file finds the
 * header lines and records level, title, key and byte position; help_text later starts from such a
 * position in the same string, so an index is of use only with the text it was made from.
 * Searching and headings need just the index, where the order of topics decides which title wins
 * and which topics lie above another.
 */
#include "ui/widgets/help_file.h"

#include <gtest/gtest.h>

#include "base/cp437.h"

namespace {

using base::operator""_cp;

// Headers: level code, title, character 5 and the key, character 4.
const std::string kFile =
    "A note that is no topic\r\n"
    "\x01Preferences\x04 What you can set.\r\n"
    " Three screens.\r\n"
    "\x02"
    "Fiscal Year\x05Pref_FY\x04 The first month\r\n"
    "   of the year, |highlighted|.\r\n"
    " ~Second line.\r\n"
    "not text: ends the topic\r\n"
    " not read either\r\n"
    "\x03"
    "Deeper\x04\n"
    " LF line ends too.\n"
    "\x01Reports\x04\r\n"
    "\x03Orphan\x04\r\n"
    "Plain title\x05KEY2\x04\r\n"
    "Fiscal year\x04 The same title, later.\r\n";

TEST(HelpFile, IndexesHeadersWithLevelsTitlesKeysAndPositions) {
    const auto topics = widgets::index_help_file(kFile);
    ASSERT_EQ(topics.size(), 7u);
    EXPECT_EQ(topics[0].level, 1);
    EXPECT_EQ(topics[0].title, "Preferences");
    // The position is the byte offset of the header line, counting both characters of each line
    // end before it.
    EXPECT_EQ(topics[0].position, std::string("A note that is no topic\r\n").size());
    EXPECT_EQ(topics[1].level, 2);
    EXPECT_EQ(topics[1].title, "Fiscal Year");
    EXPECT_EQ(topics[1].key, "Pref_FY");
    // "Plain title" has no level code in front and gets level 0.
    EXPECT_EQ(topics[5].level, 0);
    EXPECT_EQ(topics[5].key, "KEY2");
    // The index line starts with one character 255 per level: two for level 2, none for level 0.
    EXPECT_EQ(widgets::help_index_line(topics[1]),
              "\xFF\xFF"
              "Fiscal Year");
    EXPECT_EQ(widgets::help_index_line(topics[5]), "Plain title");
}

TEST(HelpFile, TextIsTheHeadersWordsAndTheBlankIndentedLines) {
    const auto topics = widgets::index_help_file(kFile);
    // Words after character 4 come first, then the lines that begin with a blank, joined by single
    // blanks. The unindented line ends the topic, so " not read either" is not reached. The bars
    // and the tilde stay in the text.
    EXPECT_EQ(widgets::help_text(kFile, topics[1].position),
              "The first month of the year, |highlighted|. ~Second line.");
    EXPECT_EQ(widgets::help_text(kFile, topics[2].position), "LF line ends too.");
    // "Reports" has nothing after character 4 and a header follows at once. The next check starts
    // at the very end of the file, which gives an empty text and no exception.
    EXPECT_EQ(widgets::help_text(kFile, topics[3].position), "");
    EXPECT_EQ(widgets::help_text(kFile, kFile.size()), "");
}

TEST(HelpFile, KeysOrTitlesFindTopicsTheLastWinning) {
    const auto topics = widgets::index_help_file(kFile);
    // Keys and titles are compared without regard to case; the result is an index into topics, or
    // -1.
    EXPECT_EQ(widgets::find_help_topic(topics, "PREF_FY"), 1);
    EXPECT_EQ(widgets::find_help_topic(topics, "key2"), 5);
    EXPECT_EQ(widgets::find_help_topic(topics, "FISCAL YEAR"), 6);  // a later title wins over the first
    EXPECT_EQ(widgets::find_help_topic(topics, "Nothing"), -1);
    // Several topics have an empty key, yet an empty name must not match them.
    EXPECT_EQ(widgets::find_help_topic(topics, ""), -1);
}

TEST(HelpFile, HeadingsNameTheTopicsAbove) {
    const auto topics = widgets::index_help_file(kFile);
    EXPECT_EQ(widgets::help_heading(topics, 0), "Preferences");
    EXPECT_EQ(widgets::help_heading(topics, 1), "Preferences ── Fiscal Year"_cp);
    // The first separator is a dash pair and the next a slash. "Deeper" finds its level-2 and
    // level-1 topics by going back through the index.
    EXPECT_EQ(widgets::help_heading(topics, 2), "Preferences ── Fiscal Year/Deeper"_cp);
    // Under "Reports" no level-2 topic: the one under "Preferences" is not taken.
    EXPECT_EQ(widgets::help_heading(topics, 4), "Reports ── Orphan"_cp);
    EXPECT_EQ(widgets::help_heading(topics, 5), "Plain title");
}

TEST(HelpFile, AtMostAHundredTopics) {
    std::string file;
    // 130 headers are offered and the first hundred kept; the rest are dropped without an error.
    for (int i = 1; i <= 130; ++i) file += "Topic " + std::to_string(i) + "\x04\r\n text\r\n";
    const auto topics = widgets::index_help_file(file);
    ASSERT_EQ(topics.size(), widgets::kMaxHelpTopics);
    EXPECT_EQ(topics.back().title, "Topic 100");
}

TEST(HelpFile, BrokenFilesGiveWhatTheyHold) {
    // Texts with missing titles, stray control characters and odd line ends. The one with null
    // characters gives its length, since a plain literal would end at the first null.
    const std::string broken[] = {
        "",
        "no headers at all\r\n just text\r\n",
        "\x04\r\n",
        "\x01\r\n\x05\r\n\x01\x05\x04\r\n",
        "\x04\x04\x04\x05\x05\r\r\r\n",
        std::string("\0\x04\0", 3),
        std::string(100000, '\x04'),
        " \x04 a text line, not a header\r\n",
    };
    for (const std::string& text : broken) {
        const auto topics = widgets::index_help_file(text);
        // Each recorded position is used again on the same text, so a bad offset from a broken
        // header would show up here.
        for (std::size_t i = 0; i < topics.size(); ++i) {
            EXPECT_NO_THROW(widgets::help_heading(topics, i));
            EXPECT_NO_THROW(widgets::help_text(text, topics[i].position));
        }
        EXPECT_LE(topics.size(), 2u);
    }
    // Without character 4 no line is a header, and a line that starts with a blank is text even if
    // it has one.
    EXPECT_TRUE(widgets::index_help_file(broken[1]).empty());
    EXPECT_TRUE(widgets::index_help_file(broken[7]).empty());
}

}  // namespace
