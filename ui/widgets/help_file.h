#pragma once
// Reading a help file (*.HLP). A topic header is a line that does not begin
// with a blank and holds character 4: an optional level code (character 1
// to 4, the topic's depth), the title, optionally character 5 and the
// topic's key, character 4, optionally the first words of the text. The
// lines after it that begin with a blank are the topic's text (message
// markup: "|" highlighting, "~" line breaks); the first line that does not
// end it. Lines end in CR LF or LF.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

inline constexpr std::size_t kMaxHelpTopics = 100;

struct HelpTopic {
    int level = 0;  // 0 without a level code
    std::string title;
    std::string key;
    std::size_t position = 0;  // of the header line in the file's text
};

// The first kMaxHelpTopics topics of a help file's text, in file order.
std::vector<HelpTopic> index_help_file(std::string_view text);

// The topic a key asks for: its key, or else its title, equal in capitals;
// the last such topic wins. -1 when none matches.
int find_help_topic(const std::vector<HelpTopic>& topics, std::string_view key);

// The topic's line in the index: the title indented by one character 255
// per level.
std::string help_index_line(const HelpTopic& topic);

// The heading of a topic: the titles of the topics it lies under (each the
// nearest earlier topic of a lower level than the one below it) and its
// own, the top one followed by " ── " and the deeper ones joined by "/".
std::string help_heading(const std::vector<HelpTopic>& topics, std::size_t topic);

// The text of the topic whose header starts at position: the words after
// its character 4 and its text lines, joined with one blank.
std::string help_text(std::string_view text, std::size_t position);

}  // namespace widgets
