/*
 * Moves files from a scratch directory over the data files and lists what such a directory holds.
 * The contents are committed before the rename and the directory after it, so the new name does
 * not reach the disk ahead of its data.
 */
#include "maint/restored_files.h"

#include <cstdint>

#include "os/file_services.h"
#include "os/find.h"

namespace maint {

using base::Status;

Status place_restored_file(const os::ScratchDir& scratch, const std::string& name) {
    const std::string from = scratch.name() + "\\" + name;
    int fd = -1;
    std::uint64_t size = 0;
    if (const Status opened = os::open_file(from, 0, fd, size); opened != Status::kOk) return opened;
    const Status committed = os::commit(fd);
    // Closed before either result is looked at, so a failed commit leaves no descriptor open.
    const Status closed = os::close_file(fd);
    if (committed != Status::kOk) return committed;
    if (closed != Status::kOk) return closed;
    if (const Status replaced = os::replace_file(from, name); replaced != Status::kOk) return replaced;
    return os::commit_directory_of(name);
}

std::vector<std::string> scratch_files(const os::ScratchDir& scratch) {
    std::vector<std::string> names;
    os::FindState state;
    os::FindEntry entry;
    for (Status rc = os::find_first(scratch.name() + "\\*.*", os::kAttrArchive, state, entry);
         rc == Status::kOk; rc = os::find_next(state, entry))
        names.push_back(entry.name);
    return names;
}

}  // namespace maint
