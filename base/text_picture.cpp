#include "base/text_picture.h"

#include <algorithm>

namespace base {

namespace {

std::string trim_blanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// One picture character with the text still to be laid; takes from the front.
char lay(char pic, std::string& rest) {
    switch (pic) {
        case '#':
        case '9':
        case '*': {
            if (rest.empty()) return pic == '#' ? ' ' : (pic == '9' ? '0' : '*');
            const char c = rest.front();
            rest.erase(0, 1);
            return c;
        }
        case ',':
            return rest.empty() ? ' ' : ',';
        default:
            return pic;
    }
}

}  // namespace

std::string lay_into_picture(const std::string& picture, const std::string& text, bool from_right) {
    std::string rest = trim_blanks(text);
    std::string out(picture.size(), ' ');
    if (!from_right) {
        for (std::size_t i = 0; i < picture.size(); ++i) out[i] = lay(picture[i], rest);
        return out;
    }
    // Walk both backwards: reverse the text so that lay() can take from the front.
    std::reverse(rest.begin(), rest.end());
    for (std::size_t i = picture.size(); i-- > 0;) out[i] = lay(picture[i], rest);
    return out;
}

}  // namespace base
