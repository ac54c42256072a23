#pragma once
// An outside program's output made into what a DOS program's output was on
// the screen: its UTF-8 as CP437, each line end a carriage return and a line
// feed, tabs to the next eighth column, a backspace (progress redrawn in
// place), a carriage return and the bell as they are, other control bytes
// left out. The output arrives in pieces of any size; a UTF-8 sequence cut
// at the end of one waits for the next.
#include <string>
#include <string_view>

namespace maint {

class ProgramOutputText {
public:
    // The text for the teletype of the piece (and what waited before it).
    std::string add(std::string_view bytes);

private:
    void add_printable(const std::string& cp437, std::string& text);
    void add_control(char c, std::string& text);

    int column_ = 0;  // 0-based, since the last line end
    std::string pending_;
};

}  // namespace maint
