/*
 * Maps each back-up method to its texts, archive names and outside programs through one table, and
 * builds the argument vectors those programs run with. The table is indexed by the method's value
 * less one without a range check, so a stored number has to go through normalise_method first. The
 * two command builders switch on the method instead, so a new method needs a table row and a case
 * in each. Nothing here touches a disk: the caller says whether an archive exists.
 */
#include "maint/backup_method.h"

#include <array>
#include <cstddef>

namespace maint {

namespace {

constexpr int kZipNothingToUpdate = 12;

struct MethodRow {
    const char* text;
    const char* offered;  // nullptr: the data files
    const char* archive;
    const char* extension;  // the archiver adds to "BackUp"
    Archiver backup;
    Archiver restore;
};

// Indexed by the method's value - 1.
const std::array<MethodRow, 4> kMethods{{
    {"DOS Copy", nullptr, "", "", {}, {}},
    {"ARJ", "*.ARJ", "BACKUP.ARJ", ".arj", {"arj", "arj"}, {"arj", "arj"}},
    {"LHARC", "*.LZH", "BACKUP.LZH", ".lzh", {"jlha", "jlha-utils"}, {"jlha", "jlha-utils"}},
    {"PKZIP", "*.ZIP", "BACKUP.ZIP", ".zip", {"zip", "zip"}, {"unzip", "unzip"}},
}};

// kArj (2) reads row 1 and kZip (4) reads row 3; a value outside 1-4 would index beyond the array.
const MethodRow& row_of(BackupMethod method) {
    return kMethods[static_cast<std::size_t>(static_cast<int>(method) - 1)];
}

// The archive's name in the target directory, before its extension.
std::string archive_base(const std::string& target_dir) {
    // The slash is added only where it is missing: "/f/A" and "/f/A/" both give "/f/A/BackUp".
    return target_dir + (target_dir.ends_with('/') ? "" : "/") + "BackUp";
}

// A name that starts with "-" would be read as an option.
std::string as_argument(const std::string& name) { return name.starts_with('-') ? "./" + name : name; }

}  // namespace

BackupMethod normalise_method(std::int16_t& stored) {
    if (stored < 1 || stored > 4) stored = static_cast<std::int16_t>(BackupMethod::kDosCopy);
    return static_cast<BackupMethod>(stored);
}

bool is_archiver(BackupMethod method) { return method != BackupMethod::kDosCopy; }

std::string method_text(BackupMethod method) { return row_of(method).text; }

std::string offered_pattern(BackupMethod method, const std::string& data_pattern) {
    const char* offered = row_of(method).offered;
    return offered ? offered : data_pattern;
}

std::string archive_name(BackupMethod method) { return row_of(method).archive; }

Archiver backup_archiver(BackupMethod method) { return row_of(method).backup; }

Archiver restore_archiver(BackupMethod method) { return row_of(method).restore; }

std::string backup_archive_path(BackupMethod method, const std::string& target_dir) {
    return archive_base(target_dir) + row_of(method).extension;
}

std::vector<std::string> backup_command(BackupMethod method, const std::string& target_dir,
                                        const std::vector<std::string>& names, bool archive_exists) {
    const std::string base = archive_base(target_dir);
    std::vector<std::string> argv;
    switch (method) {
        case BackupMethod::kArj:
            // arj and zip get the bare "BackUp" and add the extension themselves;
            // backup_archive_path must append the same one, or the caller looks for the wrong
            // file.
            argv = {"arj", "u", base};
            break;
        case BackupMethod::kLha:
            argv = {"jlha", "u", backup_archive_path(method, target_dir)};  // jlha adds no extension
            break;
        case BackupMethod::kZip:
            argv = archive_exists ? std::vector<std::string>{"zip", "-u", base}
                                  : std::vector<std::string>{"zip", base};
            break;
        case BackupMethod::kDosCopy:
            // Returns before the names are added, so the plain copy yields an empty vector and not
            // a list of bare names.
            return {};
    }
    for (const std::string& name : names) argv.push_back(as_argument(name));
    // Paths left out, and every question answered: no one may be there to answer.
    if (method == BackupMethod::kArj) argv.insert(argv.end(), {"-i1", "-e", "-y"});
    return argv;
}

std::vector<std::string> restore_command(BackupMethod method, const std::string& archive) {
    // Files already there are overwritten without a question: -y sees to it for arj, f for jlha
    // and -o for unzip.
    switch (method) {
        case BackupMethod::kArj:
            return {"arj", "e", archive, "-i1", "-y", "-v"};
        case BackupMethod::kLha:
            return {"jlha", "ef", archive};
        case BackupMethod::kZip:
            return {"unzip", "-o", archive};
        case BackupMethod::kDosCopy:
            break;
    }
    return {};
}

// Code 12 passes for zip alone; from arj or jlha it counts as a failure.
bool backup_succeeded(BackupMethod method, int exit_code) {
    return exit_code == 0 || (method == BackupMethod::kZip && exit_code == kZipNothingToUpdate);
}

bool restore_succeeded(int exit_code) { return exit_code == 0; }

}  // namespace maint
