#pragma once
// The back-up methods of the operating choices: a plain copy, file by file,
// or one archive made and unpacked by an outside archiver. Archivers are run
// from an argument vector with the file names expanded by the program.
#include <cstdint>
#include <string>
#include <vector>

namespace maint {

enum class BackupMethod : std::int16_t { kDosCopy = 1, kArj = 2, kLha = 3, kZip = 4 };

// The method a stored value stands for. A value outside 1-4 is the plain
// copy and is set to 1 in the record, as the back-up would have made it.
BackupMethod normalise_method(std::int16_t& stored);

bool is_archiver(BackupMethod method);

// "ARJ", "LHARC", "PKZIP" or "DOS Copy".
std::string method_text(BackupMethod method);

// The archives a restore offers ("*.ARJ", "*.LZH", "*.ZIP"); the plain copy
// offers the data files themselves.
std::string offered_pattern(BackupMethod method, const std::string& data_pattern);

// The archive a back-up leaves in the target directory, as a DOS name:
// "BACKUP.ARJ", "BACKUP.LZH", "BACKUP.ZIP".
std::string archive_name(BackupMethod method);

// An outside program and the Debian package that brings it.
struct Archiver {
    std::string program;
    std::string package;
};
Archiver backup_archiver(BackupMethod method);
Archiver restore_archiver(BackupMethod method);

// The host path of the archive a back-up writes into the host directory
// target_dir, as the archiver names it ("/f/A/BackUp.zip").
std::string backup_archive_path(BackupMethod method, const std::string& target_dir);

// The argument vector that archives the data files named (in the current
// directory) into the host directory target_dir. zip updates (-u) only an
// archive that exists: it warns about a new one as "not found or empty".
std::vector<std::string> backup_command(BackupMethod method, const std::string& target_dir,
                                        const std::vector<std::string>& names, bool archive_exists);
// The argument vector that unpacks an archive (a host path) into the current
// directory.
std::vector<std::string> restore_command(BackupMethod method, const std::string& archive);

// Whether an archiver's exit code means it did all its work. zip's 12,
// nothing to update, is a success.
bool backup_succeeded(BackupMethod method, int exit_code);
bool restore_succeeded(int exit_code);

}  // namespace maint
