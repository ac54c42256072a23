/*
 * Compares DOS names and wildcard patterns, folding only the letters a to z. wildcard_match splits
 * pattern and name at their last dots, and both halves must pass part_match.
 */
#include "os/name_match.h"

#include <vector>

namespace os {
namespace {

// One part (name or extension). ok[j] tells whether the pattern read so far
// matches the first j characters of text.
bool part_match(std::string_view pattern, std::string_view text) {
    std::vector<char> ok(text.size() + 1, 0), next(text.size() + 1, 0);
    ok[0] = 1;
    for (char p : pattern) {
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t j = 0; j <= text.size(); ++j) {
            if (p == '*') {
                // "*" stands for nothing (ok[j]) or takes one more character (next[j - 1]), so j
                // has to run upwards.
                next[j] = ok[j] || (j > 0 && next[j - 1]);
            } else if (p == '?') {
                // DOS pads a name with blanks, which "?" matches too.
                next[j] = (j > 0 && ok[j - 1]) || (j == text.size() && ok[j]);
            } else {
                next[j] = j > 0 && ok[j - 1] && fold_case(text[j - 1]) == fold_case(p);
            }
        }
        ok.swap(next);
    }
    // With "JOB?" against "JOB", the "?" keeps ok[3] set at the end of the text, so the match
    // holds.
    return ok[text.size()];
}

void split(std::string_view s, std::string_view& base, std::string_view& ext) {
    // "A.B.C" splits into "A.B" and "C". Without a dot the extension is empty, so the patterns "*"
    // and "*." act alike.
    std::size_t dot = s.rfind('.');
    base = dot == std::string_view::npos ? s : s.substr(0, dot);
    ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
}

}  // namespace

char fold_case(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::size_t name_start(std::string_view path) {
    // "C:\DATA\*.KTB" gives 8 and "C:X" gives 2; a bare name gives 0.
    std::size_t cut = path.size();
    while (cut > 0 && !is_separator(path[cut - 1]) && path[cut - 1] != ':') --cut;
    return cut;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold_case(a[i]) != fold_case(b[i])) return false;
    }
    return true;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
    std::string_view pattern_base, pattern_ext, base, ext;
    split(pattern, pattern_base, pattern_ext);
    split(name, base, ext);
    return part_match(pattern_base, base) && part_match(pattern_ext, ext);
}

}  // namespace os
