#pragma once
// Splitting a DOS path into drive, directory and file name and
// checking what was typed against the DOS name rules (PARSEF).
#include <string>
#include <string_view>

namespace os {

// A character DOS refuses anywhere in a path or a name: blank, ` % ^ & ( ) =
// + [ ] / > < , ' ; : { } | ", and codes below 32 or above 123.
bool is_refused_in_name(char c);
bool is_wildcard(char c);

// An 8.3 name: 1 to 8 characters, optionally a dot and at most 3 more (no
// second dot). Only the lengths are judged here, not the characters.
bool is_dos_name(std::string_view name);

enum class PathProblem {
    kNone,
    kEmpty,             // nothing was given
    kBadDirectory,      // a directory name breaks the 8.3 rule, or holds a wildcard
    kRefusedCharacter,  // a character DOS refuses
    kBadName,           // the file name breaks the 8.3 rule
};

struct DosPath {
    std::string drive;      // "A:"
    std::string directory;  // absolute, "\" at both ends: "\DATA\"; empty when refused
    std::string name;       // "JOBS.KTB" or a pattern "*.KTB"; empty when none was given or it was refused
    PathProblem problem = PathProblem::kNone;

    bool has_wildcards() const;
    // Drive, directory and name together: "A:\DATA\JOBS.KTB".
    std::string full() const { return drive + directory + name; }
};

// Splits a DOS path such as "a:/data/jobs.ktb" (trimmed; "/" is taken as
// "\"; letters become capitals) into "A:", "\DATA\" and "JOBS.KTB". Without a
// drive the current drive is used. A relative directory is made absolute: on
// the current drive from the current directory, on another drive from its
// root. Only what is given is held to the DOS rules, and of that only the
// directories that are not there yet: the current directory is put in front
// as it is, and an existing directory is taken as the host spells it, however
// long its name. A bad directory name or a refused character in a directory
// that does not exist empties directory and name; a bad or refused name
// empties the name only. A relative path on the current drive
// when the current directory is gone is a bad directory.
DosPath parse_dos_path(std::string_view path);

}  // namespace os
