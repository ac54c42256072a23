#include "maint/restore_set.h"

#include <cstdint>

#include "base/cp437.h"
#include "os/directories.h"
#include "os/file_services.h"
#include "os/find.h"
#include "os/name_match.h"
#include "ui/widgets/message_box.h"

namespace maint {

namespace {

using base::operator""_cp;
using base::Status;

constexpr const char* kArrivals = "new";
constexpr const char* kReplaced = "old";
constexpr const char* kMark = "moving-in";

struct Step {
    Status status = Status::kOk;
    std::string file;
};

Step failed(Status rc, const std::string& file) { return {rc, file}; }

std::string path_in(const os::ScratchDir& s, const char* sub, const std::string& name) {
    return s.name() + "\\" + sub + "\\" + name;
}

std::string mark_of(const os::ScratchDir& s) { return s.name() + "\\" + kMark; }

// Commits the entries of a DOS directory, "" for the data directory.
Status commit_entries(const std::string& dos_dir) {
    return os::commit_directory_of(dos_dir.empty() ? std::string(kMark) : dos_dir + "\\" + kMark);
}

// The regular files of a DOS directory, as they are spelt.
std::vector<std::string> files_in(const std::string& dos_dir) {
    std::vector<std::string> names;
    os::FindState state;
    os::FindEntry entry;
    for (Status rc = os::find_first(dos_dir + "\\*.*", os::kAttrArchive, state, entry); rc == Status::kOk;
         rc = os::find_next(state, entry))
        names.push_back(entry.name);
    return names;
}

// How the data directory spells the file of that name in any case.
std::string spelling_in_data_dir(const std::string& name) {
    std::string host;
    if (os::resolve_path(name, host) != Status::kOk) return name;
    return host.substr(host.rfind('/') + 1);
}

// A file that arrived, on the disk before anything relies on it.
Status commit_file(const std::string& dos_path) {
    int fd = -1;
    std::uint64_t size = 0;
    if (const Status opened = os::open_file(dos_path, 0, fd, size); opened != Status::kOk) return opened;
    const Status committed = os::commit(fd);
    const Status closed = os::close_file(fd);
    return committed != Status::kOk ? committed : closed;
}

// Step 1: every data file a restored one replaces, in any case, into old\.
Step move_aside(const os::ScratchDir& s, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        while (os::file_exists(name)) {
            const std::string spelt = spelling_in_data_dir(name);
            if (const Status rc = os::rename_file(spelt, path_in(s, kReplaced, spelt)); rc != Status::kOk)
                return failed(rc, spelt);
        }
    }
    if (const Status rc = commit_entries(s.name() + "\\" + kReplaced); rc != Status::kOk)
        return failed(rc, kReplaced);
    if (const Status rc = commit_entries(""); rc != Status::kOk) return failed(rc, ".");
    return {};
}

// Undoing step 1: old\ back into the data directory.
Step move_back(const os::ScratchDir& s) {
    for (const std::string& name : files_in(s.name() + "\\" + kReplaced)) {
        if (const Status rc = os::rename_file(path_in(s, kReplaced, name), name); rc != Status::kOk)
            return failed(rc, name);
    }
    if (const Status rc = commit_entries(""); rc != Status::kOk) return failed(rc, ".");
    return {};
}

// Step 2.
Step make_mark(const os::ScratchDir& s) {
    if (const Status rc = os::create_new(mark_of(s)); rc != Status::kOk && rc != Status::kDosFileExists)
        return failed(rc, kMark);
    if (const Status rc = commit_entries(s.name()); rc != Status::kOk) return failed(rc, kMark);
    return {};
}

// Step 3: new\ into the data directory, under the spelling of the file each
// replaced.
Step move_in(const os::ScratchDir& s) {
    const std::vector<std::string> replaced = files_in(s.name() + "\\" + kReplaced);
    for (const std::string& name : files_in(s.name() + "\\" + kArrivals)) {
        std::string target = name;
        for (const std::string& old : replaced)
            if (os::same_name(old, name)) target = old;
        if (const Status rc = os::rename_file(path_in(s, kArrivals, name), target); rc != Status::kOk)
            return failed(rc, target);
    }
    if (const Status rc = commit_entries(""); rc != Status::kOk) return failed(rc, ".");
    return {};
}

// Step 4 but for the scratch directory itself, which its owner removes: the
// mark goes last, so a start that finds it finishes the restore.
Step clear(const os::ScratchDir& s) {
    for (const char* sub : {kReplaced, kArrivals}) {
        if (const Status rc = s.remove_sub_dir(sub); rc != Status::kOk) return failed(rc, sub);
    }
    if (const Status rc = os::delete_file(mark_of(s)); rc != Status::kOk && rc != Status::kFileNotFound)
        return failed(rc, kMark);
    return {};
}

bool has_sub_dir(const os::ScratchDir& s, const char* sub) {
    return os::find_directory(s.name() + "\\" + sub) == Status::kOk;
}

}  // namespace

RestoreSet::RestoreSet() {
    if (status_ = scratch_.status(); status_ != Status::kOk) return;
    for (const char* sub : {kArrivals, kReplaced}) {
        if (status_ = scratch_.make_sub_dir(sub); status_ != Status::kOk) return;
    }
}

std::string RestoreSet::arrivals() const { return scratch_.name() + "\\" + kArrivals + "\\"; }

Status RestoreSet::run_in_arrivals(const std::function<void()>& fn) const {
    return scratch_.run_inside(kArrivals, fn);
}

std::vector<std::string> RestoreSet::arrived() const { return files_in(scratch_.name() + "\\" + kArrivals); }

RestoreSet::Placed RestoreSet::put_in_place() {
    const std::vector<std::string> names = arrived();
    for (const std::string& name : names) {
        if (const Status rc = commit_file(arrivals() + name); rc != Status::kOk)
            return {rc, name, false, false};
    }
    if (const Status rc = commit_entries(scratch_.name() + "\\" + kArrivals); rc != Status::kOk)
        return {rc, kArrivals, false, false};
    Step step = move_aside(scratch_, names);
    if (step.status == Status::kOk) step = make_mark(scratch_);
    if (step.status != Status::kOk) {
        if (move_back(scratch_).status == Status::kOk) return {step.status, step.file, false, false};
        scratch_.keep();
        return {step.status, step.file, true, false};
    }
    step = move_in(scratch_);
    if (step.status == Status::kOk) step = clear(scratch_);
    if (step.status != Status::kOk) {
        scratch_.keep();
        return {step.status, step.file, true, true};
    }
    return {};
}

CutOffOutcome finish_or_undo(const std::string& scratch_name) {
    os::ScratchDir s(scratch_name);
    if (s.status() != Status::kOk) return {.status = s.status(), .file = scratch_name};
    // Neither part there: the restore had changed nothing yet, or it had
    // finished and only the removal was cut off.
    if (!has_sub_dir(s, kArrivals) && !has_sub_dir(s, kReplaced) && !os::file_exists(mark_of(s))) return {};
    const CutOffRestore done =
        os::file_exists(mark_of(s)) ? CutOffRestore::kFinished : CutOffRestore::kUndone;
    Step step = done == CutOffRestore::kFinished ? move_in(s) : move_back(s);
    if (step.status == Status::kOk) step = clear(s);
    if (step.status != Status::kOk) s.keep();
    return {.status = step.status, .done = done, .file = step.file};
}

bool finish_cut_off_restores() {
    for (const std::string& name : os::scratch_dirs_left()) {
        const CutOffOutcome o = finish_or_undo(name);
        const bool finishing = o.done == CutOffRestore::kFinished;
        if (o.status != Status::kOk) {
            widgets::show_note(
                std::string("Restore■"_cp) + "The restore that was cut off last time could not be " +
                (finishing ? "finished" : "undone") + ": " + o.file + " could not be moved (DOS error " +
                base::to_string(o.status) + "). The files it replaced are kept in " + name + "\\" +
                kReplaced + ". The program will now stop.");
            return false;
        }
        if (o.done == CutOffRestore::kNothing) continue;
        widgets::show_note(std::string("Restore■"_cp) + "The restore that was cut off last time has been " +
                           (finishing ? "finished: the data files are those it restored."
                                      : "undone: the data files are as they were before it."));
    }
    return true;
}

}  // namespace maint
