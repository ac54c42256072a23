#pragma once
// A restore replaces the whole set of data files it brings, or none of them.
//
// The restored files arrive in new\ of a scratch directory in the data
// directory (.ledgerwick-restore-XXXXXX), where nothing relies on them.
// Putting them in place then
//   1. moves every data file that a restored file replaces (its name in any
//      case) into old\ of the scratch directory;
//   2. makes the mark "moving-in" there: from now on the restore is finished,
//      no longer undone;
//   3. moves the files of new\ into the data directory, a replaced file's
//      spelling kept;
//   4. removes old\, new\, the mark and the scratch directory, in that order.
// Each move is a rename within one file system, and the directories a step
// changed are committed before the next step relies on them. A run cut off
// anywhere leaves the scratch directory behind; the next start goes on by
// the mark (finish_or_undo): with it the rest of new\ is moved in, without
// it old\ is moved back. So the data files are wholly the old set or wholly
// the restored one, and the files replaced are kept until then.
#include <functional>
#include <string>
#include <vector>

#include "base/status.h"
#include "os/scratch_dir.h"

namespace maint {

class RestoreSet {
public:
    // The scratch directory with an empty new\; status() tells how it went.
    RestoreSet();
    base::Status status() const { return status_; }
    const std::string& scratch_name() const { return scratch_.name(); }

    // Where copies arrive, as a DOS directory path ending in "\".
    std::string arrivals() const;
    // Runs fn inside new\ (an archiver unpacks into the current directory).
    [[nodiscard]] base::Status run_in_arrivals(const std::function<void()>& fn) const;
    // The regular files that arrived, as they are spelt.
    std::vector<std::string> arrived() const;

    struct Placed {
        base::Status status = base::Status::kOk;
        std::string file;  // the file a failed step was about
        // After a failure: true when the data files are not yet wholly one
        // set and the scratch directory is kept for finish_or_undo.
        bool left = false;
        // Left with the mark made: finish_or_undo finishes it, so the data
        // files will be the restored set.
        bool finishing = false;
    };
    // Steps 1 to 4. After a failure before the mark the old files are moved
    // back at once.
    Placed put_in_place();

private:
    os::ScratchDir scratch_;
    base::Status status_ = base::Status::kOk;
};

enum class CutOffRestore {
    kNothing,   // it had changed nothing yet, or only its removal was cut off
    kFinished,  // the restored set is in place
    kUndone,    // the old set is back
};

struct CutOffOutcome {
    base::Status status = base::Status::kOk;
    CutOffRestore done = CutOffRestore::kNothing;
    std::string file;  // what could not be moved or removed
};

// What the next start does with a scratch directory a restore left
// (os::scratch_dirs_left): finishes the restore or undoes it, by the mark,
// and removes the directory. On a failure the directory is kept.
CutOffOutcome finish_or_undo(const std::string& scratch_name);

// The start-up step: every restore that was cut off finished or undone,
// each told in a note. False when one could be neither (the user has been
// told, and the program stops: the data files may be a mix of two sets).
bool finish_cut_off_restores();

}  // namespace maint
