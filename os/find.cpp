/*
 * Takes a snapshot of one directory and hands its matches out one at a time. find_first resolves
 * the directory, gathers and sorts the matches into the state, then gets its answer from
 * find_next. Later find_next calls read only that list, so changes on disk after find_first do not
 * show.
 */
#include "os/find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "os/file_services.h"
#include "os/host_paths.h"
#include "os/name_match.h"

namespace os {

using base::Status;

Status find_first(std::string_view pattern, int attributes, FindState& state, FindEntry& entry) {
    state = FindState{};
    pattern = pattern.substr(0, pattern.find('\0'));
    std::size_t cut = name_start(pattern);
    std::string_view dir_part = pattern.substr(0, cut);
    std::string_view name_part = pattern.substr(cut);
    // A pattern such as "C:\DATA\" has no name after the cut, so it ends here before the directory
    // is even looked up.
    if (name_part.empty()) return Status::kNoMoreFiles;

    std::string dir;
    Status rc = resolve_path(dir_part.empty() ? std::string_view(".") : dir_part, dir);
    if (rc != Status::kOk) return rc;
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
    if (!d) return errno == ENOENT || errno == ENOTDIR ? Status::kPathNotFound : error_from_errno(errno);

    const bool want_dirs = (attributes & kAttrDirectory) != 0;
    while (dirent* e = readdir(d.get())) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!wildcard_match(name_part, name)) continue;
        struct stat st {};
        // stat follows links, so a link to a file is listed with the size and time of the file it
        // points to.
        if (stat(join_host(dir, name).c_str(), &st) != 0) continue;  // a dangling link
        FindEntry found{std::string(name), static_cast<std::uint64_t>(st.st_size), st.st_mtime, kAttrArchive};
        if (S_ISDIR(st.st_mode)) {
            if (!want_dirs) continue;
            found.attributes = kAttrDirectory;
            found.size = 0;
        } else if (!S_ISREG(st.st_mode)) {
            continue;
        }
        state.entries.push_back(std::move(found));
    }
    // readdir promises no order; sorting makes repeated searches agree.
    std::sort(state.entries.begin(), state.entries.end(),
              [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
    // state.next is still 0, so this yields the first match, or kNoMoreFiles for an empty list.
    return find_next(state, entry);
}

Status find_next(FindState& state, FindEntry& entry) {
    if (state.next >= state.entries.size()) return Status::kNoMoreFiles;
    entry = state.entries[state.next++];
    return Status::kOk;
}

}  // namespace os
