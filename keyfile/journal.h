#pragma once
// The redo journal of the key files: while it is open, every write to a file
// it tracks is held in memory (reads see it) until the command ends; the
// commit puts the command's writes into the journal in one write, makes it
// durable with one fdatasync, and only then writes them to the files, which
// are synced at the next checkpoint. An open journal is replayed first: the
// commands it holds whole are written again, a torn or damaged tail is
// dropped, so the files hold every committed command and none in part.
//
// The journal file is preallocated (written with zeros once), so a commit
// changes no file size and its fdatasync writes data alone. The first 512
// bytes hold the generation; a checkpoint syncs the files and raises it,
// which voids every command of the old one without cutting the file.
// The file stays open with an exclusive lock: a second run cannot replay a
// journal that is in use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/status.h"

namespace keyfile {

struct JournalOptions {
    // Bytes the journal starts with (a small disk gets the least room); it
    // grows when one command needs more.
    std::uint64_t room = 1U << 20;
};

// Opens (made when missing) and replays the journal; writes to files
// tracked afterwards go through it. kAccessDenied: another run holds it.
[[nodiscard]] base::Status journal_open(std::string_view name, const JournalOptions& options = {});
// A checkpoint, then the journal is closed; files stay written through.
[[nodiscard]] base::Status journal_close();
bool journal_is_open();
// Closes the journal with nothing more written, as a run that ends here
// leaves it: the writes held are lost, the commands committed stay (tests).
void journal_abandon();

// Ends the command: its writes journalled, committed, written to the files.
[[nodiscard]] base::Status journal_commit();
// Syncs every file written since the last checkpoint and empties the journal.
[[nodiscard]] base::Status journal_checkpoint();

// The file access layer's side (keyfile/file_access.h).
void journal_track(int handle, std::string_view name);
bool journal_tracks(int handle);
[[nodiscard]] base::Status journal_write(int handle, std::uint64_t pos, const void* buf, std::size_t n);
[[nodiscard]] base::Status journal_read(int handle, std::uint64_t pos, void* buf, std::size_t n);
// The file's length with the writes held; the cut drops what lies past size,
// held or on disk.
std::uint64_t journal_file_size(int handle);
[[nodiscard]] base::Status journal_cut(int handle, std::uint64_t size);
// The handle is closed: what it holds is committed and synced first.
[[nodiscard]] base::Status journal_release(int handle);

// Replays the journal of name once and closes it (the start-up, before the
// files are looked at); nothing when it is missing, or when it or a file it
// names is in use (it is kept whole for a later start).
[[nodiscard]] base::Status journal_replay(std::string_view name);

}  // namespace keyfile
