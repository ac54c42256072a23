/*
 * Splits a typed DOS path into drive, directory and name and judges each part. parse_dos_path
 * normalises the text, puts the current drive and directory in front where needed, then walks the
 * directory names one by one. The file system is asked only about names that break the DOS rules,
 * through find_directory. The first problem ends the walk, so a bad directory is reported before a
 * bad file name. The result depends on the current directory at the time of the call.
 */
#include "os/dos_path.h"

#include <vector>

#include "os/directories.h"
#include "os/name_match.h"

namespace os {

namespace {

constexpr std::string_view kRefused = " `%^&()=+[]/><,';:{}|\"";

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool holds_refused(std::string_view text) {
    for (char c : text)
        if (is_refused_in_name(c)) return true;
    return false;
}

bool holds_wildcard(std::string_view text) {
    for (char c : text)
        if (is_wildcard(c)) return true;
    return false;
}

// The directory names between the separators of a directory part that ends
// in "\" (a leading "\" gives no name); trailing dots are dropped, as DOS
// drops them.
std::vector<std::string_view> directory_names(std::string_view dir_part) {
    std::vector<std::string_view> names;
    std::size_t start = !dir_part.empty() && dir_part.front() == '\\' ? 1 : 0;
    while (start < dir_part.size()) {
        const std::size_t end = dir_part.find('\\', start);
        std::string_view name = dir_part.substr(start, end - start);
        while (!name.empty() && name.back() == '.') name.remove_suffix(1);
        // "." and ".." end up empty here, as does the gap in a doubled "\"; parse_dos_path refuses
        // empty names as bad directories.
        names.push_back(name);
        // The part must end in "\": otherwise end is npos, npos + 1 wraps to 0 and the loop never
        // finishes.
        start = end + 1;
    }
    return names;
}

// The current drive ("C:") and directory below it ("\HOME\ANN\"), as the
// current directory gives them. When it is gone, the drive is C: and the
// directory empty: nothing relative can be found from it.
void current_drive_and_directory(std::string& drive, std::string& directory) {
    std::string cwd;
    // The shortest usable answer is "C:\", three characters; the cuts below rely on it.
    if (current_directory(cwd) != base::Status::kOk || cwd.size() < 3) {
        drive = "C:";
        directory.clear();
        return;
    }
    drive = cwd.substr(0, 2);
    directory = cwd.substr(2);
    // A drive's root is already "\", while "C:\HOME" leaves "\HOME", which lacks its closing
    // separator.
    if (directory.back() != '\\') directory += '\\';
}

}  // namespace

bool is_refused_in_name(char c) {
    const auto code = static_cast<unsigned char>(c);
    // As unsigned char, a byte over 127 counts as above 123 whether or not plain char is signed.
    return code < 32 || code > 123 || kRefused.find(c) != std::string_view::npos;
}

bool is_wildcard(char c) { return c == '*' || c == '?'; }

bool is_dos_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    // ".KTB" fails for its empty base, while "JOBS." passes with an empty extension.
    if (base.empty() || base.size() > 8) return false;
    if (dot == std::string_view::npos) return true;
    const std::string_view ext = name.substr(dot + 1);
    return ext.size() <= 3 && ext.find('.') == std::string_view::npos;
}

bool DosPath::has_wildcards() const { return holds_wildcard(name); }

DosPath parse_dos_path(std::string_view given) {
    DosPath parts;
    std::string s(trim_blanks(given));
    if (s.empty()) {
        parts.problem = PathProblem::kEmpty;
        return parts;
    }
    // Done before any splitting, so the code below looks for "\" and capital letters only.
    for (char& c : s) c = c == '/' ? '\\' : fold_case(c);

    std::string current_drive;
    std::string current_dir;
    current_drive_and_directory(current_drive, current_dir);
    std::string_view rest = s;
    parts.drive = current_drive;
    if (s.size() >= 2 && s[1] == ':') {
        parts.drive = s.substr(0, 2);
        rest.remove_prefix(2);
        if (parts.drive[0] < 'A' || parts.drive[0] > 'Z') {
            parts.problem = PathProblem::kRefusedCharacter;
            return parts;
        }
    }
    // "\DATA\JOBS.KTB" is cut at 5 into "\DATA\" and "JOBS.KTB"; a path ending in "\" has an empty
    // name, which is no problem.
    const std::size_t cut = rest.rfind('\\');
    const std::string_view dir_part =
        cut == std::string_view::npos ? std::string_view() : rest.substr(0, cut + 1);
    const std::string_view name = cut == std::string_view::npos ? rest : rest.substr(cut + 1);

    if (holds_wildcard(dir_part)) {
        parts.problem = PathProblem::kBadDirectory;
        return parts;
    }
    const bool from_root = !dir_part.empty() && dir_part.front() == '\\';
    // With C:\HOME\ANN current, "JOBS\X" starts from "\HOME\ANN\", but "A:JOBS\X" starts from "\".
    std::string directory = from_root ? "\\" : parts.drive == current_drive ? current_dir : "\\";
    if (directory.empty()) {
        parts.problem = PathProblem::kBadDirectory;
        return parts;
    }
    for (std::string_view dir_name : directory_names(dir_part)) {
        directory.append(dir_name).push_back('\\');
        const bool dos_name = is_dos_name(dir_name);
        // A directory that is there already is taken as the host spells it.
        if (dir_name.empty() || ((!dos_name || holds_refused(dir_name)) &&
                                 find_directory(parts.drive + directory) != base::Status::kOk)) {
            // A name of valid length can only be here for its characters: a missing "A+B" is a
            // refused character, a missing "LONGDIRNAME" a bad directory.
            parts.problem = dos_name ? PathProblem::kRefusedCharacter : PathProblem::kBadDirectory;
            return parts;
        }
    }
    // Set only once the whole walk has passed, so the early returns leave it empty.
    parts.directory = directory;

    // Characters are judged before lengths, so "A+B.TEXT" is a refused character. Wildcards are
    // not refused, and each counts as one character towards 8.3.
    if (holds_refused(name))
        parts.problem = PathProblem::kRefusedCharacter;
    else if (!name.empty() && !is_dos_name(name))
        parts.problem = PathProblem::kBadName;
    else
        parts.name = std::string(name);
    return parts;
}

}  // namespace os
