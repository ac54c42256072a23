#pragma once
// What the job files of the current directory say about the last run, read
// before they are opened, once the commands of a journal left by a stop are
// written again (the only writing): the mark of unflushed changes, a
// temp.KTB left by a rebuild, each header checked against its file
// (keyfile/header_checks.h), each index's tree walked by the checker (one
// read per node), and the files' counts, keys and history against each
// other (data/job_book_audit.h).
#include <string>
#include <vector>

#include "keyfile/header_checks.h"

namespace data {

struct FileCondition {
    std::string name;
    keyfile::HeaderVerdict verdict = keyfile::HeaderVerdict::kSound;
    std::string what;  // "the file is longer than its header says"
};

struct DataDirState {
    // The journal could not be replayed whole: the files may hold a command in part.
    bool journal_failed = false;
    bool mark = false;                 // Unflushed.LW is there
    bool rebuild_left = false;         // temp.KTB is there: a rebuild was cut off
    std::vector<FileCondition> files;  // the files that are not sound, in the order they are opened
    // Jobs.KTB is damaged beyond what the rebuild reads (not a data file of
    // 109-byte records): nothing can be rebuilt from it.
    bool jobs_unreadable = false;
};

DataDirState inspect_data_dir();

// The mark, temp.KTB, a journal not replayed, or a file written past its header: the last run
// stopped between a write and its flush.
bool ended_uncleanly(const DataDirState& s);
// A header that cannot describe its file (not a sign of a stop); nullptr for none.
const FileCondition* first_damaged(const DataDirState& s);

// "Jobs.KTB is damaged: the file is shorter than its header says".
std::string damage_text(const FileCondition& c);

}  // namespace data
