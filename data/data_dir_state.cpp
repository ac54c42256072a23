#include "data/data_dir_state.h"

#include "data/job_files.h"
#include "data/job_record.h"
#include "data/rebuild.h"
#include "data/unflushed_marker.h"
#include "keyfile/data_format.h"
#include "keyfile/journal.h"
#include "os/file_services.h"

namespace data {

using base::Status;
using keyfile::HeaderVerdict;

namespace {

bool exists(const char* name) {
    int fd = -1;
    std::uint64_t size = 0;
    if (os::open_file(name, 0, fd, size) != Status::kOk) return false;
    // Opened only to see that it is there.
    base::ignore_status(os::close_file(fd));
    return true;
}

// Whether the rebuild can read Jobs.KTB: a data file of job lines, whatever
// its counts say.
bool jobs_readable() {
    int fd = -1;
    std::uint64_t size = 0;
    if (os::open_file("Jobs.KTB", 0, fd, size) != Status::kOk) return true;  // missing: made empty
    std::uint8_t bytes[keyfile::kDataHeaderBytes] = {};
    const Status rc = size < sizeof bytes ? Status::kShortTransfer : os::read_at(fd, 0, bytes, sizeof bytes);
    // The file was only read.
    base::ignore_status(os::close_file(fd));
    const keyfile::DataHeader h = keyfile::decode_data_header(bytes);
    return rc == Status::kOk && h.signature == 'S' && h.record_length == kJobRecordSize;
}

}  // namespace

DataDirState inspect_data_dir() {
    DataDirState s;
    s.journal_failed = keyfile::journal_replay(kJournalName) != Status::kOk;
    s.mark = unflushed_mark_present();
    s.rebuild_left = exists(kRebuildTempName);
    for (const FileSpec& f : kJobFileSpecs) {
        const keyfile::FileInspection i = f.kind == FileKind::kData ? keyfile::inspect_data_file(f.name)
                                                                    : keyfile::inspect_index_file(f.name);
        // A file that cannot be read at all is the open's to report.
        if (i.status == Status::kOk && i.check.verdict != HeaderVerdict::kSound) {
            s.files.push_back({f.name, i.check.verdict, i.check.what});
        }
    }
    s.jobs_unreadable = !jobs_readable();
    return s;
}

bool ended_uncleanly(const DataDirState& s) {
    if (s.journal_failed || s.mark || s.rebuild_left) return true;
    for (const FileCondition& c : s.files)
        if (c.verdict == HeaderVerdict::kUnflushed) return true;
    return false;
}

const FileCondition* first_damaged(const DataDirState& s) {
    for (const FileCondition& c : s.files)
        if (c.verdict == HeaderVerdict::kDamaged) return &c;
    return nullptr;
}

std::string damage_text(const FileCondition& c) { return c.name + " is damaged: " + c.what; }

}  // namespace data
