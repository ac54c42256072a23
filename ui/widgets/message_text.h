#pragma once
#include <string>
#include <utility>
#include <vector>

namespace widgets {

constexpr int kMessageMaxLines = 100;

// A message split for the box: its own title (empty when it has none) and the
// body wrapped into lines that still carry their "|" highlight marks.
struct MessageText {
    std::string title;
    std::vector<std::string> lines;
};

// Splits off the title at the first character 254 and wraps the body to the
// box width: "~" (and character 13, when the body holds one) break lines,
// words wrap at blanks, a word too long for a line is cut, and a highlighted
// passage that wraps is closed at the line end and opened again on the next.
MessageText wrap_message(const std::string& message, int width);

// The line without its marks.
std::string strip_marks(const std::string& line);

// The highlighted passages of a line as [first, last) positions in the
// stripped text; a passage left open runs to the end of the line.
std::vector<std::pair<int, int>> highlight_spans(const std::string& line);

}  // namespace widgets
