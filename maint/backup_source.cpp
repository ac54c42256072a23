/*
 * Gives the copy and the archivers one list of files wherever the job book is kept. With the job
 * book in the data directory the files are listed in place; otherwise gather builds the set in a
 * scratch directory. The constructor does all of this, and afterwards path_of and run_inside go by
 * whether scratch_ is set. A caller has to read problem() before it relies on files().
 */
#include "maint/backup_source.h"

#include "data/job_book_files.h"
#include "data/job_files.h"
#include "os/copy_file.h"
#include "os/file_services.h"
#include "os/find.h"
#include "os/name_match.h"

namespace maint {

namespace {

using base::Status;

constexpr const char* kSet = "set";    // what the back-up takes
constexpr const char* kBook = "book";  // where the six files are written

std::vector<DataFile> list_data_files(const std::string& pattern) {
    std::vector<DataFile> files;
    os::FindState state;
    os::FindEntry entry;
    for (Status rc = os::find_first(pattern, os::kAttrArchive, state, entry); rc == Status::kOk;
         rc = os::find_next(state, entry))
        files.push_back({entry.name, entry.size});
    return files;
}

std::string error_text(Status rc) { return "(DOS error " + base::to_string(rc) + ")"; }

// The set in the scratch directory: the data files but the job files,
// then those of the six that the pattern takes, written from the database.
std::string gather(const os::ScratchDir& scratch, const std::string& pattern) {
    if (scratch.status() != Status::kOk)
        return "No scratch directory could be made in the data directory " + error_text(scratch.status()) +
               ".";
    for (const char* sub : {kSet, kBook}) {
        if (const Status rc = scratch.make_sub_dir(sub); rc != Status::kOk)
            return "No scratch directory could be made in the data directory " + error_text(rc) + ".";
    }
    const std::string set = scratch.name() + "\\" + kSet + "\\";
    for (const DataFile& f : list_data_files(pattern)) {
        if (data::is_job_file(f.name)) continue;
        if (const Status rc = os::copy_file(f.name, set); rc != Status::kOk)
            return f.name + " could not be copied for the back-up " + error_text(rc) + ".";
    }
    std::string why;
    // Two results come back: rc says whether the directory could be entered, and why says how the
    // writing went.
    if (const Status rc = scratch.run_inside(kBook, [&why] { why = data::write_job_files_of_database(); });
        rc != Status::kOk)
        return "The scratch directory could not be entered " + error_text(rc) + ".";
    if (!why.empty()) return "The job files could not be made of the database: " + why + ".";
    const std::string name = pattern.substr(os::name_start(pattern));
    for (const data::FileSpec& f : data::kJobFileSpecs) {
        // The job files are written together, but those the pattern leaves out stay in "book" and
        // so never reach the list.
        if (!os::wildcard_match(name, f.name)) continue;
        const std::string from = scratch.name() + "\\" + kBook + "\\" + f.name;
        // A rename is enough, as both directories lie in the same scratch directory.
        if (const Status rc = os::rename_file(from, set + f.name); rc != Status::kOk)
            return std::string(f.name) + " could not be made for the back-up " + error_text(rc) + ".";
    }
    return "";
}

}  // namespace

BackupSource::BackupSource(const std::string& pattern) {
    if (data::job_book_in_data_dir()) {
        files_ = list_data_files(pattern);
        return;
    }
    scratch_ = std::make_unique<os::ScratchDir>();
    problem_ = gather(*scratch_, pattern);
    // The set already holds just what the pattern chose, so "*.*" takes all of it. After a problem
    // the list stays empty, and a partial set is not offered.
    if (problem_.empty()) files_ = list_data_files(scratch_->name() + "\\" + kSet + "\\*.*");
}

std::string BackupSource::path_of(const DataFile& f) const {
    return scratch_ ? scratch_->name() + "\\" + kSet + "\\" + f.name : f.name;
}

Status BackupSource::run_inside(const std::function<void()>& fn) const {
    // Without a scratch directory the files are used from the data directory, so fn runs with no
    // change of directory.
    if (!scratch_) {
        fn();
        return Status::kOk;
    }
    return scratch_->run_inside(kSet, fn);
}

}  // namespace maint
