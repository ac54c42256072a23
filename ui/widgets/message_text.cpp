/*
 * Splits a message into a title and wrapped body lines, and finds the highlighted passages in a
 * line. wrap_message cuts at the title mark, picks the usable width and hands the body to a
 * Wrapper, which moves text from the front of rest_ into line_ and collects finished lines in
 * lines_. Lengths are counted without the "|" marks, so marks never use up room on a line. The
 * lines keep their marks, and the positions from highlight_spans fit the text that strip_marks
 * returns for the same line.
 */
#include "ui/widgets/message_text.h"

#include <algorithm>

#include "base/cp437.h"

namespace widgets {

namespace {

constexpr char kTitleMark = base::cp437_char<"■">();
constexpr char kHighlight = '|';

int visible_length(const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return c != kHighlight; }));
}

bool odd_marks(const std::string& s) { return std::count(s.begin(), s.end(), kHighlight) % 2 == 1; }

// With nothing but blanks the search gives npos, which min turns into the full size, so the string
// ends up empty.
void drop_leading_blanks(std::string& s) { s.erase(0, std::min(s.find_first_not_of(' '), s.size())); }

std::string rtrim(std::string s) {
    const auto last = s.find_last_not_of(' ');
    s.erase(last == std::string::npos ? 0 : last + 1);
    return s;
}

// Where the visible text of s reaches n characters.
std::size_t cut_point(const std::string& s, int n) {
    std::size_t i = 0;
    for (int seen = 0; i < s.size(); ++i) {
        if (s[i] == kHighlight) continue;
        if (seen == n) break;
        ++seen;
    }
    // Marks right after the nth character stay with the first part: "ab|c" with n = 2 gives 3, not
    // 2.
    return i;
}

class Wrapper {
public:
    Wrapper(std::string body, int avail, bool cr_breaks)
        : rest_(std::move(body)), avail_(avail), cr_breaks_(cr_breaks) {}

    std::vector<std::string> run() {
        while (!rest_.empty() && lines_.size() < kMessageMaxLines) step();
        // The rest of an unfinished line goes out as it is, without close_line, so a passage may
        // still be open here; highlight_spans copes with that.
        if (!line_.empty() && lines_.size() < kMessageMaxLines) lines_.push_back(line_);
        return std::move(lines_);
    }

private:
    std::size_t next_break() const {
        const auto tilde = rest_.find('~');
        const auto cr = cr_breaks_ ? rest_.find('\r') : std::string::npos;
        return std::min(tilde, cr);
    }

    void step() {
        const auto brk = next_break();
        const int used = visible_length(line_);
        // If everything up to the next break fits, it is taken in one go and the break is used up,
        // together with a line feed after it and the blanks that follow.
        if (brk != std::string::npos && used + visible_length(rest_.substr(0, brk)) <= avail_) {
            line_ += rest_.substr(0, brk);
            rest_.erase(0, brk + 1);
            if (!rest_.empty() && rest_[0] == '\n') rest_.erase(0, 1);
            drop_leading_blanks(rest_);
            close_line();
            return;
        }
        // The next word, with its trailing blank, never past a line break.
        const auto limit = std::min(brk, rest_.size());
        const auto blank = rest_.find(' ');
        const auto end = (blank != std::string::npos && blank < limit) ? blank + 1 : limit;
        const std::string word = rest_.substr(0, end);
        // The trailing blank doesn't count towards the fit, so a word may end exactly at the edge;
        // close_line trims the blank later.
        if (used + visible_length(rtrim(word)) <= avail_) {
            line_ += word;
            rest_.erase(0, end);
            drop_leading_blanks(rest_);
            return;
        }
        // On a line that already has text the word stays in rest_ and is tried again on the next,
        // empty line.
        if (used == 0) {
            // Longer than a whole line: cut it, or it would never be placed.
            const auto cut = cut_point(word, avail_);
            line_ = word.substr(0, cut);
            rest_.erase(0, cut);
        }
        close_line();
    }

    void close_line() {
        line_ = rtrim(line_);
        // An odd number of marks means that a passage is still open. With 4 characters to a line,
        // "|red cars|" becomes "|red|" and "|cars|".
        if (odd_marks(line_)) {
            line_ += kHighlight;
            rest_.insert(rest_.begin(), kHighlight);
        }
        lines_.push_back(std::move(line_));
        // A moved-from string has no defined content, so it is cleared before the next line is
        // built.
        line_.clear();
    }

    std::string rest_;
    std::string line_;
    std::vector<std::string> lines_;
    int avail_;
    bool cr_breaks_;
};

}  // namespace

MessageText wrap_message(const std::string& message, int width) {
    MessageText out;
    std::string body = message;
    const auto mark = message.find(kTitleMark);
    if (mark != std::string::npos) {
        out.title = message.substr(0, mark);
        body = message.substr(mark + 1);
    }
    const bool cr_breaks = body.find('\r') != std::string::npos;
    const bool has_break = cr_breaks || body.find('~') != std::string::npos;
    // Width 40 leaves 38 characters for a body with breaks and 37 for one without. The lower bound
    // of 1 makes sure that cutting a long word takes at least one character each time.
    const int avail = std::max(1, width - (has_break ? 2 : 3));
    out.lines = Wrapper(std::move(body), avail, cr_breaks).run();
    return out;
}

std::string strip_marks(const std::string& line) {
    std::string out;
    std::copy_if(line.begin(), line.end(), std::back_inserter(out), [](char c) { return c != kHighlight; });
    return out;
}

std::vector<std::pair<int, int>> highlight_spans(const std::string& line) {
    std::vector<std::pair<int, int>> spans;
    int pos = 0;
    int open = -1;
    for (char c : line) {
        if (c != kHighlight) {
            ++pos;
            continue;
        }
        if (open < 0) {
            open = pos;
        } else {
            // "a|bc|d" gives [1, 3); an empty pair "||" gives no span.
            if (pos > open) spans.emplace_back(open, pos);
            open = -1;
        }
    }
    if (open >= 0 && pos > open) spans.emplace_back(open, pos);
    return spans;
}

}  // namespace widgets
