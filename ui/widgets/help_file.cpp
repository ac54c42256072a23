/*
 * Splits the raw text of a help file into topics and pulls out one topic's words on request.
 * index_help_file records where each header starts; help_text needs that position to find the
 * topic again, so both must be given the same text. Finding a topic and building its heading use
 * only the indexed list, whose file order matters because parents are sought backwards from the
 * topic.
 */
#include "ui/widgets/help_file.h"

#include "base/cp437.h"
#include "os/name_match.h"

namespace widgets {

using base::operator""_cp;

namespace {

constexpr char kTitleEnd = '\x04';
constexpr char kKeyStart = '\x05';
constexpr char kIndent = '\xFF';

// Walks the lines of a text, each without its line end.
struct LineReader {
    std::string_view text;
    std::size_t next = 0;

    bool read(std::string_view& line, std::size_t& start) {
        // A line end at the very end of the text starts no further, empty line.
        if (next >= text.size()) return false;
        start = next;
        std::size_t end = text.find('\n', next);
        next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }
};

bool is_header(std::string_view line) {
    return !line.empty() && line.front() != ' ' && line.find(kTitleEnd) != std::string_view::npos;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

HelpTopic read_header(std::string_view line, std::size_t position) {
    HelpTopic t;
    t.position = position;
    // Character 4 is both a level code and the end of the title, so a leading one counts as a
    // level only when another follows it.
    if (line.front() >= '\x01' && line.front() <= '\x04' &&
        line.find(kTitleEnd, 1) != std::string_view::npos) {
        t.level = line.front();
        line.remove_prefix(1);
    }
    const std::string_view head = line.substr(0, line.find(kTitleEnd));
    const std::size_t key_at = head.find(kKeyStart);
    t.title = std::string(trimmed(head.substr(0, key_at)));
    if (key_at != std::string_view::npos) t.key = std::string(trimmed(head.substr(key_at + 1)));
    return t;
}

// An empty key or title matches nothing, so a topic without a key can be found only by its title.
bool same_in_capitals(std::string_view a, std::string_view b) { return !a.empty() && os::same_name(a, b); }

void join_words(std::string& text, std::string_view words) {
    if (words.empty()) return;
    if (!text.empty()) text += ' ';
    text += words;
}

}  // namespace

std::vector<HelpTopic> index_help_file(std::string_view text) {
    std::vector<HelpTopic> topics;
    LineReader reader{text};
    std::string_view line;
    std::size_t start = 0;
    while (topics.size() < kMaxHelpTopics && reader.read(line, start))
        if (is_header(line)) topics.push_back(read_header(line, start));
    return topics;
}

int find_help_topic(const std::vector<HelpTopic>& topics, std::string_view key) {
    int found = -1;
    // The scan runs to the end, so a later title match also beats an earlier key match.
    for (std::size_t i = 0; i < topics.size(); ++i)
        if (same_in_capitals(topics[i].key, key) || same_in_capitals(topics[i].title, key))
            found = static_cast<int>(i);
    return found;
}

std::string help_index_line(const HelpTopic& topic) {
    return std::string(static_cast<std::size_t>(topic.level), kIndent) + topic.title;
}

std::string help_heading(const std::vector<HelpTopic>& topics, std::size_t topic) {
    std::vector<const HelpTopic*> chain{&topics[topic]};
    // Each step up needs a lower level than the last one taken, so siblings are skipped: from the
    // last of levels 1, 2, 2 only the first topic is added.
    for (std::size_t i = topic; i-- > 0;)
        if (topics[i].level < chain.back()->level) chain.push_back(&topics[i]);
    std::string heading = chain.back()->title;
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        // The chain runs from the topic to the top and is read backwards: titles A, B, C at levels
        // 1, 2, 3 give "A ── B/C".
        heading += i + 2 == chain.size() ? std::string_view(" ── "_cp) : std::string_view("/");
        heading += chain[i]->title;
    }
    return heading;
}

std::string help_text(std::string_view text, std::size_t position) {
    LineReader reader{text, position};
    std::string_view line;
    std::size_t start = 0;
    std::string joined;
    if (!reader.read(line, start)) return joined;
    const std::size_t end = line.find(kTitleEnd);
    if (end != std::string_view::npos) join_words(joined, trimmed(line.substr(end + 1)));
    // An empty line ends the topic, while one holding just blanks adds nothing and reading goes
    // on.
    while (reader.read(line, start) && !line.empty() && line.front() == ' ')
        join_words(joined, trimmed(line));
    return joined;
}

}  // namespace widgets
