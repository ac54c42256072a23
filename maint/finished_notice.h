#pragma once
// The notice at the end of a back-up or a restore.
#include <string>
#include <vector>

namespace maint {

enum class Transfer { kBackup, kRestore };

struct FinishedNotice {
    Transfer transfer = Transfer::kBackup;
    std::string drive;  // "A:"
    bool archiver = false;
    // What went wrong, one sentence each; any makes the title say "Failed"
    // instead of "Finished".
    std::vector<std::string> problems{};
};

// "Back-up Finished■You can remove the floppy disk now.~~Check the screen for
// ARJ/LZH/ZIP errors.": the floppy line for drives before C:, the archiver
// line for the archivers, then the problems.
std::string finished_notice_text(const FinishedNotice& notice);
void show_finished_notice(const FinishedNotice& notice);

}  // namespace maint
