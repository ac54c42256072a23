#include "data/data_dir_state.h"

#include <array>

#include "data/job_book_audit.h"
#include "data/job_files.h"
#include "data/job_record.h"
#include "data/rebuild.h"
#include "data/unflushed_marker.h"
#include "keyfile/checker.h"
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

// A tree that breaks its rules anywhere (the checker's walk, one read per
// node): "" when it keeps them.
std::string tree_damage(const char* name) {
    const std::vector<keyfile::Finding> findings = keyfile::check_index_file(name);
    if (findings.empty()) return "";
    const keyfile::Finding& first = findings.front();
    return "its tree is damaged (" + (first.where == 0 ? "" : "node " + std::to_string(first.where) + ": ") +
           first.text + ")";
}

}  // namespace

DataDirState inspect_data_dir() {
    DataDirState s;
    s.journal_failed = keyfile::journal_replay(kJournalName) != Status::kOk;
    s.mark = unflushed_mark_present();
    s.rebuild_left = exists(kRebuildTempName);
    std::array<std::uint32_t, 6> counts{};
    bool all_sound = true;
    for (std::size_t n = 0; n < kJobFileSpecs.size(); ++n) {
        const FileSpec& f = kJobFileSpecs[n];
        const bool data_file = f.kind == FileKind::kData;
        keyfile::FileInspection i =
            data_file ? keyfile::inspect_data_file(f.name) : keyfile::inspect_index_file(f.name);
        if (i.status == Status::kOk && i.check.verdict == HeaderVerdict::kSound && !data_file) {
            if (std::string what = tree_damage(f.name); !what.empty())
                i.check = {HeaderVerdict::kDamaged, what};
        }
        // A file that cannot be read at all is the open's to report.
        all_sound = all_sound && i.status == Status::kOk && i.check.verdict == HeaderVerdict::kSound;
        if (i.status == Status::kOk && i.check.verdict != HeaderVerdict::kSound) {
            s.files.push_back({f.name, i.check.verdict, i.check.what});
        }
        counts[n] = i.count;
    }
    // Counts, keys and the history are compared only when every file was
    // closed cleanly and every header can be trusted.
    if (all_sound && !s.mark && !s.rebuild_left) {
        FileMismatch m = count_mismatch(counts);
        if (m.file.empty()) m = audit_job_book();
        if (!m.file.empty()) s.files.push_back({m.file, HeaderVerdict::kDamaged, m.what});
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
