#include "data/rebuild.h"

#include <algorithm>
#include <array>

#include "base/byte_order.h"
#include "data/history_check.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/job_record.h"
#include "data/unflushed_marker.h"
#include "keyfile/data_format.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "os/copy_file.h"
#include "os/file_services.h"

namespace data {

using base::Status;

namespace {

constexpr const char* kJobsName = "Jobs.KTB";
constexpr const char* kOlderTempName = "~~temp.KTB";
constexpr int kOpenMode = 18;
constexpr int kReadOnlyMode = 16;  // read only, kept from other programs
constexpr int kDuplicate = -1;
// The buffers are sized by this, so their memory does not grow with the file.
constexpr std::uint32_t kChunkRecords = 600;  // records moved per read or write
constexpr auto kRecordLength = static_cast<std::uint32_t>(kJobRecordSize);

// Reports a phase's percentage when it changes, and 100 at its end.
class PercentReport {
public:
    PercentReport(const RebuildProgress& p, RebuildPhase phase, std::uint64_t total)
        : p_(p), phase_(phase), total_(total) {}
    void at(std::uint64_t done) {
        // A total of 0 would divide by zero below; end() still reports 100 for an empty file.
        if (!p_.percent || total_ == 0) return;
        // Held at 99 so that 100 comes from end() alone: 600 of 1000 gives 60, and even 1000 of
        // 1000 gives 99.
        const int percent = static_cast<int>(std::min<std::uint64_t>(99, done * 100 / total_));
        if (percent != last_) {
            last_ = percent;
            p_.percent(phase_, percent);
        }
    }
    void end() {
        if (p_.percent) p_.percent(phase_, 100);
    }

private:
    // A reference into the caller's options, which must outlive this object.
    const RebuildProgress& p_;
    RebuildPhase phase_;
    std::uint64_t total_;
    // Below any percentage, so the first call reports even 0.
    int last_ = -1;
};

void announce(const RebuildOptions& o, RebuildStep step) {
    if (o.progress.step) o.progress.step(step);
}

// The old Jobs.KTB, open for reading, with the record slots to look at.
struct Source {
    // Stays -1 until an open succeeds, which tells rebuild_job_files whether there is something to
    // close.
    int fd = -1;
    // Slots are numbered from 1, so this is also the highest record number looked at.
    std::uint32_t slots = 0;
    std::uint64_t torn_tail = 0;  // bytes after the last whole slot (a recovery)
    // Left empty in a recovery, and Packer::keep takes the emptiness as the sign of that mode.
    // Packing gives it at least one element, even for a file without records.
    std::vector<bool> freed;      // by record number, from the free chain (packing)
};

void note_failure(RebuildResult& out, Status rc, const char* file) {
    out.status = rc;
    out.failed_file = file;
}

Status fail(RebuildResult& out, Status rc, const char* file) {
    note_failure(out, rc, file);
    return rc;
}

// Files that another program holds are refused before anything is changed.
Status check_not_in_use(RebuildResult& out) {
    for (const FileSpec& f : kJobFileSpecs) {
        int fd = -1;
        std::uint64_t size = 0;
        const Status rc = os::open_file(f.name, kOpenMode, fd, size);
        // A missing file passes, because open_source and make_again create what is not there.
        if (rc == Status::kOk) {
            // Opened only to see whether another program holds it.
            base::ignore_status(os::close_file(fd));
        } else if (rc != Status::kFileNotFound) {
            return fail(out, rc, f.name);
        }
    }
    return Status::kOk;
}

// The free chain of a header that can be trusted, as a mark per record. A
// link outside the records or back into the chain ends the walk: what
// follows is looked at as any record is.
Status walk_free_chain(Source& src, const keyfile::DataHeader& h) {
    // One element more than there are slots, so that a record number is the index; element 0 is
    // not used.
    src.freed.assign(static_cast<std::size_t>(src.slots) + 1, false);
    // The range test has to stand before freed[r] is read, and the mark itself stops a circle.
    // With 5 slots and the links 4, 2, 4 the walk marks 4 and 2 and ends when it meets 4 again.
    for (std::uint32_t r = h.first_free; r != 0 && r <= src.slots && !src.freed[r];) {
        src.freed[r] = true;
        // A freed record holds the number of the next free one in its first three bytes; 0 ends
        // the chain.
        std::uint8_t link[3];
        if (Status rc = os::read_at(src.fd, keyfile::record_offset(r, kRecordLength), link, 3);
            rc != Status::kOk)
            return rc;
        r = base::get24(link);
    }
    return Status::kOk;
}

Status open_source(const RebuildOptions& o, Source& src, RebuildResult& out) {
    std::uint64_t size = 0;
    Status rc = os::open_file(kJobsName, kReadOnlyMode, src.fd, size);
    if (rc == Status::kFileNotFound) {
        // Without a Jobs.KTB an empty one is made, and the rebuild goes on to produce empty
        // indexes and history.
        if (rc = keyfile::create_data(kJobsName, static_cast<int>(kRecordLength)); rc != Status::kOk)
            return fail(out, rc, kJobsName);
        rc = os::open_file(kJobsName, kReadOnlyMode, src.fd, size);
    }
    if (rc != Status::kOk) return fail(out, rc, kJobsName);
    // Zeroed because it is decoded below even when the file was too short to read; the status is
    // bad by then and the decoded values are not used.
    std::uint8_t bytes[keyfile::kDataHeaderBytes] = {};
    rc = size < sizeof bytes ? Status::kBadSignature : os::read_at(src.fd, 0, bytes, sizeof bytes);
    const keyfile::DataHeader h = keyfile::decode_data_header(bytes);
    if (rc == Status::kOk && (h.signature != 'S' || h.record_length != kRecordLength))
        rc = Status::kBadSignature;
    if (rc != Status::kOk) return fail(out, rc, kJobsName);
    // Cannot wrap below zero, as a file shorter than its header was turned away above.
    const std::uint64_t body = size - keyfile::kDataHeaderBytes;
    // A recovery takes the number of slots from the file's length and not from the header's count,
    // so lines beyond that count are found too. Three whole records and 10 bytes more give 3 slots
    // and a torn tail of 10. The header's signature and record length must still be right.
    if (o.mode == RebuildMode::kRecover) {
        src.slots =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(body / kRecordLength, keyfile::kMaxRecord));
        src.torn_tail = body % kRecordLength;
        return Status::kOk;
    }
    // next_record is the first number not yet used: 41 means slots 1 to 40. Zero is handled apart,
    // since the unsigned subtraction would wrap.
    src.slots = h.next_record == 0 ? 0 : h.next_record - 1;
    // The place of the next record is where the last slot ends; beyond the file's end, the header
    // promises records that are not there.
    if (keyfile::record_offset(h.next_record, kRecordLength) > size)
        return fail(out, Status::kBadSignature, kJobsName);
    if (rc = walk_free_chain(src, h); rc != Status::kOk) return fail(out, rc, kJobsName);
    return Status::kOk;
}

// The job codes seen, a bit each: a code is a letter and six digits (a line
// that holds_job_line), so each letter has a million codes, 125 KB of bits,
// made when its first code comes. However many lines, at most 6.5 MB, and
// for the few letters a directory uses a few hundred KB.
class CodesSeen {
public:
    // False when the code was seen already.
    bool insert(const char* code) {
        const auto letter = static_cast<unsigned char>(code[0]);
        const std::size_t block = letter <= 'Z' ? letter - 'A' : 26u + (letter - 'a');
        std::size_t n = 0;
        for (std::size_t i = 1; i < kJobCodeSize; ++i) n = n * 10 + static_cast<std::size_t>(code[i] - '0');
        std::vector<std::uint64_t>& bits = blocks_[block];
        if (bits.empty()) bits.assign(kCodesPerLetter / 64 + 1, 0);
        const std::uint64_t bit = std::uint64_t{1} << (n % 64);
        if ((bits[n / 64] & bit) != 0) return false;
        bits[n / 64] |= bit;
        return true;
    }

private:
    static constexpr std::size_t kCodesPerLetter = 1'000'000;
    std::array<std::vector<std::uint64_t>, 52> blocks_;
};

// Whether a record that holds no job line starts with a free-chain link.
bool starts_with_link(const char* bytes, std::uint32_t slots) {
    // A value of 0, the end of a chain, passes as well. This is a guess from three bytes, used in
    // a recovery where no chain was walked.
    return base::get24(reinterpret_cast<const std::uint8_t*>(bytes)) <= slots;
}

// Copies the lines kept into temp.KTB, which ends committed with its header.
class Packer {
public:
    Packer(const RebuildOptions& o, Source& src, RebuildResult& out, std::string deleted_job)
        : o_(o), src_(src), out_(out), deleted_job_(std::move(deleted_job)) {}

    Status run() {
        if (Status rc = keyfile::create_data(kRebuildTempName, static_cast<int>(kRecordLength));
            rc != Status::kOk)
            return fail(out_, rc, kRebuildTempName);
        std::uint64_t size = 0;
        if (Status rc = os::open_file(kRebuildTempName, kOpenMode, fd_, size); rc != Status::kOk)
            return fail(out_, rc, kRebuildTempName);
        // The lines go in before the header, because finish() needs their final count.
        Status rc = copy_lines();
        if (rc == Status::kOk) rc = finish();
        // The file is closed after a failure too, but the close's own status counts only when all
        // went well before it; here it matters, as the file was written.
        const Status closed = os::close_file(fd_);
        if (rc == Status::kOk && closed != Status::kOk) rc = fail(out_, closed, kRebuildTempName);
        return rc;
    }

private:
    Status copy_lines() {
        PercentReport report(o_.progress, RebuildPhase::kPacking, src_.slots);
        std::vector<char> in(static_cast<std::size_t>(kChunkRecords) * kRecordLength);
        std::vector<char> kept;
        kept.reserve(in.size());
        // Kept lines are written without gaps, which gives them new record numbers: if slots 1, 3
        // and 4 are kept, they become records 1, 2 and 3. The old indexes therefore cannot serve
        // the new file.
        std::uint64_t written = keyfile::kDataHeaderBytes;
        for (std::uint32_t first = 1; first <= src_.slots; first += kChunkRecords) {
            // The last chunk may be shorter: 1300 slots are read as 600, 600 and 100.
            const std::uint32_t n = std::min(kChunkRecords, src_.slots - first + 1);
            if (Status rc = os::read_at(src_.fd, keyfile::record_offset(first, kRecordLength), in.data(),
                                        static_cast<std::size_t>(n) * kRecordLength);
                rc != Status::kOk)
                return fail(out_, rc, kJobsName);
            kept.clear();
            for (std::uint32_t i = 0; i < n; ++i) {
                const char* rec = in.data() + static_cast<std::size_t>(i) * kRecordLength;
                if (keep(first + i, rec)) kept.insert(kept.end(), rec, rec + kRecordLength);
            }
            if (Status rc = os::write_at(fd_, written, kept.data(), kept.size()); rc != Status::kOk)
                return fail(out_, rc, kRebuildTempName);
            written += kept.size();
            report.at(first + n - 1);
        }
        // The bytes after the last whole slot count as one damaged record, numbered one past the
        // slots. Packing leaves torn_tail at 0, so this concerns a recovery.
        if (src_.torn_tail > 0) out_.damaged_records.push_back(src_.slots + 1);
        report.end();
        return Status::kOk;
    }

    bool keep(std::uint32_t slot, const char* rec) {
        if (!src_.freed.empty() && src_.freed[slot]) {
            ++out_.freed_records;
            return false;
        }
        if (!holds_job_line(std::string_view(rec, kRecordLength))) {
            if (src_.freed.empty() && starts_with_link(rec, src_.slots)) {
                ++out_.freed_records;
            } else {
                out_.damaged_records.push_back(slot);
            }
            return false;
        }
        if (!deleted_job_.empty() && std::string_view(rec, 6) == deleted_job_) {
            ++out_.deleted_lines;
            return false;
        }
        if (!codes_.insert(rec)) {
            out_.damaged_records.push_back(slot);
            return false;
        }
        ++out_.lines;
        if (rec[6] == '0') ++out_.jobs;
        return true;
    }

    Status finish() {
        keyfile::DataHeader h = keyfile::new_data_header(static_cast<int>(kRecordLength));
        // Every record in the packed file is live, so the next free number follows the count
        // directly: 250 lines give 251.
        h.live_count = static_cast<std::uint32_t>(out_.lines);
        h.next_record = h.live_count + 1;
        std::uint8_t bytes[keyfile::kDataHeaderBytes];
        keyfile::encode_data_header(h, bytes);
        if (Status rc = os::write_at(fd_, 0, bytes, sizeof bytes); rc != Status::kOk)
            return fail(out_, rc, kRebuildTempName);
        // The contents are committed here, well before the rename in swap_in_packed_file puts them
        // in the place of Jobs.KTB.
        if (Status rc = os::commit(fd_); rc != Status::kOk) return fail(out_, rc, kRebuildTempName);
        return Status::kOk;
    }

    const RebuildOptions& o_;
    Source& src_;
    RebuildResult& out_;
    std::string deleted_job_;
    CodesSeen codes_;
    int fd_ = -1;
};

bool is_history_file(const FileSpec& f) {
    // The pointer to member identifies the file, so the test does not depend on its name.
    return f.number == &JobFileNumbers::history || f.number == &JobFileNumbers::history_months;
}

// Makes one of the five derived files again, empty, and opens it under a
// free number.
Status make_again(const FileSpec& f, int& n, RebuildResult& out) {
    const bool data_file = f.kind == FileKind::kData;
    // The old file is removed before the new one is created; one that is already missing is no
    // failure.
    if (Status rc = os::delete_file(f.name); rc != Status::kOk && rc != Status::kFileNotFound)
        return fail(out, rc, f.name);
    Status rc = data_file ? keyfile::create_data(f.name, f.length) : keyfile::create_index(f.name, f.length);
    if (rc != Status::kOk) return fail(out, rc, f.name);
    n = data_file ? keyfile::free_data_number() : keyfile::free_index_number();
    if (n < 0) return fail(out, Status::kBadFileNumber, f.name);
    rc = data_file ? keyfile::open_data(f.name, n, kOpenMode) : keyfile::open_index(f.name, n, kOpenMode);
    // The number was picked but nothing is open under it, so it goes back to -1 and close_all
    // passes over it.
    if (rc != Status::kOk) {
        n = -1;
        return fail(out, rc, f.name);
    }
    return Status::kOk;
}

// The five derived files while they are filled: numbers by file, -1 when
// not open.
struct DerivedFiles {
    JobFileNumbers numbers{
        .jobs = -1, .job_codes = -1, .job_numbers = -1, .job_dates = -1, .history = -1, .history_months = -1};

    // Commits and closes what is open; the first failure is kept in out.
    Status close_all(RebuildResult& out, bool commit) {
        Status first = Status::kOk;
        for (const FileSpec& f : kJobFileSpecs) {
            int& n = numbers.*f.number;
            // Files that were not opened are skipped, so this also works after make_derived_files
            // stopped halfway. Jobs.KTB is left out because the packed lines are read through a
            // plain file handle.
            if (n < 0 || f.number == &JobFileNumbers::jobs) continue;
            const bool data_file = f.kind == FileKind::kData;
            // Without commit the files are just closed: their filling failed and they will have to
            // be made again.
            Status rc = commit ? (data_file ? keyfile::flush_data(n, kDuplicate)
                                            : keyfile::flush_index(n, kDuplicate))
                               : Status::kOk;
            const Status closed = data_file ? keyfile::close_data(n) : keyfile::close_index(n);
            if (rc == Status::kOk) rc = closed;
            // The loop goes on after a failure so that the remaining files are closed too; later
            // failures in it are not noted.
            if (rc != Status::kOk && first == Status::kOk) first = fail(out, rc, f.name);
            n = -1;
        }
        return first;
    }
};

Status make_derived_files(const RebuildOptions& o, DerivedFiles& files, RebuildResult& out) {
    // Two passes over the same table, the history files first, so that each announced step covers
    // its own group.
    for (const bool history : {true, false}) {
        announce(o, history ? RebuildStep::kClearingHistory : RebuildStep::kCreatingFiles);
        for (const FileSpec& f : kJobFileSpecs) {
            if (f.number == &JobFileNumbers::jobs || is_history_file(f) != history) continue;
            if (Status rc = make_again(f, files.numbers.*f.number, out); rc != Status::kOk) return rc;
        }
    }
    return Status::kOk;
}

// A line of temp.KTB by its record number.
Status read_packed_line(int fd, std::int32_t number, JobRecord& out) {
    std::string rec(kRecordLength, ' ');
    const Status rc = os::read_at(fd, keyfile::record_offset(static_cast<std::uint32_t>(number), kRecordLength),
                                  rec.data(), rec.size());
    if (rc == Status::kOk) out = decode_job(rec);
    return rc;
}

// The priced continuation lines (record numbers in temp.KTB) go into the
// history under the month of their job's line 0, found through JobNdx.KTB
// now that it is complete; a line whose job has no line 0 under its own.
Status add_priced_lines(int fd, const JobFileNumbers& n, const std::vector<std::int32_t>& priced_lines,
                        MonthHistory& months, const char*& failed) {
    for (const std::int32_t number : priced_lines) {
        JobRecord r;
        failed = kRebuildTempName;
        if (Status rc = read_packed_line(fd, number, r); rc != Status::kOk) return rc;
        std::string month = job_month_key(r);
        std::int32_t first = 0;
        failed = "JobNdx.KTB";
        if (const Status found = keyfile::find_key(n.job_codes, job_number_of_line(r) + "0", first);
            found == Status::kOk) {
            JobRecord first_line;
            failed = kRebuildTempName;
            if (Status rc = read_packed_line(fd, first, first_line); rc != Status::kOk) return rc;
            month = job_month_key(first_line);
        } else if (found != Status::kNotFound) {
            return found;
        }
        if (!add_line_to_history(months, r, month)) {
            failed = "YTD.KTB";
            return Status::kHistoryOverflow;
        }
    }
    return Status::kOk;
}

// The keys of every line of temp.KTB, and the history summed from them.
Status index_lines(const RebuildOptions& o, const JobFileNumbers& n, RebuildResult& out) {
    announce(o, RebuildStep::kRebuildingIndexes);
    int fd = -1;
    std::uint64_t size = 0;
    if (Status rc = os::open_file(kRebuildTempName, 0, fd, size); rc != Status::kOk)
        return fail(out, rc, kRebuildTempName);
    PercentReport report(o.progress, RebuildPhase::kIndexing, static_cast<std::uint64_t>(out.lines));
    MonthHistory months;
    std::vector<std::int32_t> priced_lines;  // record numbers, posted once every line 0 is indexed
    std::vector<char> in(static_cast<std::size_t>(kChunkRecords) * kRecordLength);
    const auto lines = static_cast<std::uint32_t>(out.lines);
    Status rc = Status::kOk;
    const char* failed = kRebuildTempName;
    for (std::uint32_t first = 1; first <= lines && rc == Status::kOk; first += kChunkRecords) {
        const std::uint32_t count = std::min(kChunkRecords, lines - first + 1);
        rc = os::read_at(fd, keyfile::record_offset(first, kRecordLength), in.data(),
                         static_cast<std::size_t>(count) * kRecordLength);
        for (std::uint32_t i = 0; i < count && rc == Status::kOk; ++i) {
            const JobRecord r = decode_job(
                std::string_view(in.data() + static_cast<std::size_t>(i) * kRecordLength, kRecordLength));
            const auto number = static_cast<std::int32_t>(first + i);
            const std::string code = job_code_of(r);
            failed = "JobNdx.KTB";
            rc = keyfile::add_key_for_record(n.job_codes, code, number);
            if (rc == Status::kOk && line_number(r) == 0) {
                failed = "JobNos.KTB";
                rc = keyfile::add_key_for_record(n.job_numbers, code, number);
                if (rc == Status::kOk) {
                    failed = "JobDate.KTB";
                    rc = keyfile::add_key_for_record(n.job_dates, job_date_key(r), number);
                }
            }
            if (rc == Status::kOk && line_number(r) > 0 && counts_in_history(r.status)) {
                priced_lines.push_back(number);
            } else if (rc == Status::kOk && !add_line_to_history(months, r, job_month_key(r))) {
                failed = "YTD.KTB";
                rc = Status::kHistoryOverflow;
            }
        }
        report.at(first + count - 1);
    }
    if (rc == Status::kOk) rc = add_priced_lines(fd, n, priced_lines, months, failed);
    // The file was only read.
    base::ignore_status(os::close_file(fd));
    for (auto it = months.begin(); rc == Status::kOk && it != months.end(); ++it) {
        failed = "YTD.KTB";
        rc = keyfile::add_record(n.history_months, n.history, it->first, encode_history(it->second));
    }
    if (rc != Status::kOk) return fail(out, rc, failed);
    out.history_months = static_cast<std::int64_t>(months.size());
    report.end();
    return Status::kOk;
}

// The backup becomes a second name of Jobs.KTB, then temp.KTB takes
// Jobs.KTB's name in one rename: at every moment there is a Jobs.KTB.
Status swap_in_packed_file(RebuildResult& out) {
    const char* backup = out.backup_name.c_str();
    // The old backup is removed first, as a hard link cannot be made under a name that exists.
    if (Status rc = os::delete_file(backup); rc != Status::kOk && rc != Status::kFileNotFound)
        return fail(out, rc, backup);
    // A file system without hard links gets a copy instead.
    if (os::link_file(kJobsName, backup) != Status::kOk) {
        if (Status rc = os::copy_file(kJobsName, backup); rc != Status::kOk) return fail(out, rc, backup);
    }
    // The backup has to exist by now: this rename takes the name Jobs.KTB away from the old file,
    // which then lives on under the backup's name.
    if (Status rc = os::replace_file(kRebuildTempName, kJobsName); rc != Status::kOk)
        return fail(out, rc, kJobsName);
    // The rename is a change to the directory, so the directory is committed as well.
    if (Status rc = os::commit_directory_of(kJobsName); rc != Status::kOk) return fail(out, rc, kJobsName);
    return Status::kOk;
}

void remove_temp_files() {
    for (const char* name : {kOlderTempName, kRebuildTempName}) {
        // Left over from an earlier rebuild, or this one's: not there is fine.
        base::ignore_status(os::delete_file(name));
    }
}

}  // namespace

std::string rebuild_backup_name() {
    return os::file_exists(kRebuildBackupName) ? kRecoveryBackupName : kRebuildBackupName;
}

RebuildResult rebuild_job_files(const RebuildOptions& options) {
    RebuildResult out;
    out.backup_name = rebuild_backup_name();
    if (check_not_in_use(out) != Status::kOk) return out;
    // Lines that are lost are not rebuilt as an empty file.
    if (!files_beside_lost_jobs().empty()) {
        note_failure(out, Status::kFileNotFound, kJobsName);
        return out;
    }
    const bool marked_before = unflushed_mark_present();
    const std::string deleted_job = marked_before ? marked_job_delete() : "";
    reset_unflushed_mark();
    if (Status rc = mark_unflushed(); rc != Status::kOk) {
        note_failure(out, rc, kUnflushedMarkName);
        return out;
    }
    remove_temp_files();
    announce(options, RebuildStep::kRemovingDeleted);
    Source src;
    Status rc = open_source(options, src, out);
    if (rc == Status::kOk) rc = Packer(options, src, out, deleted_job).run();
    if (src.fd >= 0) {
        // Jobs.KTB was only read.
        base::ignore_status(os::close_file(src.fd));
    }
    if (rc != Status::kOk) {
        // Nothing but temp.KTB was written: every file is as it was.
        remove_temp_files();
        if (!marked_before) base::ignore_status(clear_unflushed_mark());
        return out;
    }
    out.indexes_usable = false;
    DerivedFiles files;
    rc = make_derived_files(options, files, out);
    if (rc == Status::kOk) rc = index_lines(options, files.numbers, out);
    const Status closed = files.close_all(out, rc == Status::kOk);
    if (rc == Status::kOk) rc = closed;
    if (rc == Status::kOk) rc = swap_in_packed_file(out);
    if (rc != Status::kOk) {
        // Jobs.KTB is as it was; the mark stays, so the next start rebuilds.
        remove_temp_files();
        return out;
    }
    out.indexes_usable = true;
    if (rc = clear_unflushed_mark(); rc != Status::kOk) note_failure(out, rc, kUnflushedMarkName);
    return out;
}

std::string rebuild_failure_text(const RebuildResult& r) {
    if (r.status == Status::kFileNotFound && r.failed_file == kJobsName) {
        if (const std::vector<std::string> present = files_beside_lost_jobs(); !present.empty())
            return "The rebuild did not start: " + lost_jobs_text(present) + ".";
    }
    std::string why = "error " + base::to_string(r.status);
    if (r.status == Status::kShortTransfer) why += ", the disk is full";
    if (r.status == Status::kAccessDenied) why += ", in use by another program or not to be written";
    if (r.status == Status::kBadSignature) why += ", it is not a job data file this program can read";
    std::string text =
        "The rebuild stopped: " + r.failed_file + " could not be written or read (" + why + "). ";
    if (r.indexes_usable) return text + "Jobs.KTB and its indexes are as they were.";
    return text +
           "Jobs.KTB is as it was, but its indexes and the history are not complete: make room on the disk "
           "and "
           "rebuild the indexes again.";
}

std::string damaged_records_text(const RebuildResult& r) {
    const std::size_t n = r.damaged_records.size();
    if (n == 0) return "";
    // The backup is the whole old file, so the records left out can still be found there. Repeated
    // codes and a torn tail are in this count as well.
    return n == 1 ? "1 damaged record was left out; it is kept in " + r.backup_name
                  : std::to_string(n) + " damaged records were left out; they are kept in " + r.backup_name;
}

}  // namespace data
