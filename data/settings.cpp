/*
 * Keeps the program's one settings record and carries its floppy entries into the drive table.
 * load_settings puts the defaults in place, reads the settings file it finds over them, then
 * copies the drives across. formatter_command takes the command words from the record it is given
 * but the directory from the drive table, so a change to the floppy entries reaches it only after
 * apply_drive_settings.
 */
#include "data/settings.h"

#include <algorithm>
#include <filesystem>

#include "os/drives.h"
#include "os/file_services.h"
#include "os/host_paths.h"
#include "os/name_match.h"
#include "os/user_dirs.h"

namespace data {
namespace {

Settings make_defaults() {
    Settings s;
    s.floppy[0] = FloppySetting{os::default_floppy_dir(), true};
    for (std::size_t i = 0; i < s.lpt.size(); ++i)
        s.lpt[i] = os::PrinterDestination{.target = "LPT" + std::to_string(i + 1)};
    return s;
}

// The data directory's copy is found in any case, as DOS would find it.
std::string find_settings_file() {
    std::string local;
    if (os::resolve_path(kSettingsFileName, local) == base::Status::kOk && os::is_regular_file(local))
        return local;
    std::string config = os::user_config_dir();
    // Without this, an empty directory would give a path relative to the current directory.
    if (config.empty()) return {};
    std::string user = (std::filesystem::path(config) / "ledgerwick" / kSettingsFileName).string();
    return os::is_regular_file(user) ? user : std::string();
}

void replace_all(std::string& word, std::string_view from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains the
    // pattern is not expanded again and the loop ends.
    for (std::size_t pos = word.find(from); pos != std::string::npos; pos = word.find(from, pos + to.size()))
        word.replace(pos, from.size(), to);
}

}  // namespace

Settings& settings() {
    static Settings s = make_defaults();
    return s;
}

void reset_settings() {
    settings() = make_defaults();
    apply_drive_settings(settings());
}

std::vector<std::string> load_settings() {
    reset_settings();
    std::vector<std::string> problems;
    std::string path = find_settings_file();
    if (!path.empty()) {
        problems = read_settings_file(path, settings());
        settings().source = path;
    }
    // reset_settings has already set the table from the defaults; this second pass brings in
    // drives the file changed.
    apply_drive_settings(settings());
    return problems;
}

std::string settings_problems_note(const std::vector<std::string>& problems) {
    const std::size_t shown = std::min(problems.size(), kSettingsProblemsShown);
    // The count comes first, where the note shows it without scrolling.
    std::string note;
    // With 7 problems the note opens with "7 problems" and lists 5; with 5 or fewer it is just the
    // lines, and with none it is empty.
    if (problems.size() > shown) {
        note = std::to_string(problems.size()) +
               " problems; the lines with problems were not used. The first " + std::to_string(shown) + ":~";
    }
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) note += '~';
        note += problems[i];
    }
    return note;
}

void apply_drive_settings(const Settings& s) {
    for (std::size_t i = 0; i < s.floppy.size(); ++i)
        os::drive_table().drives[i] = os::Drive{s.floppy[i].host_dir, s.floppy[i].is_default};
}

std::vector<std::string> formatter_command(const Settings& s, char drive) {
    std::vector<std::string> argv = s.formatter;
    char letter = os::fold_case(drive);
    std::string dir;
    // The range check guards the index ('B' gives 1); for any other character "{dir}" becomes
    // empty text.
    if (letter >= 'A' && letter <= 'Z') dir = os::drive_table().drives[letter - 'A'].host_dir;
    for (std::string& word : argv) {
        replace_all(word, "{drive}", std::string(1, letter) + ":");
        replace_all(word, "{dir}", dir);
    }
    return argv;
}

}  // namespace data
