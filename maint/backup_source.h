#pragma once
// The files a back-up takes: the data files of its pattern in the data
// directory. With the job book on a database server the six job files
// there are not the job book: those files but the six are gathered in a
// scratch directory with the six written from the database, so floppies
// and archives hold the same set either way.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "os/scratch_dir.h"

namespace maint {

struct DataFile {
    std::string name;
    std::uint64_t size = 0;
};

class BackupSource {
public:
    explicit BackupSource(const std::string& pattern);

    // Why the set could not be gathered; "" when it was.
    const std::string& problem() const { return problem_; }
    const std::vector<DataFile>& files() const { return files_; }
    // A file's DOS path from the data directory.
    std::string path_of(const DataFile& f) const;
    // Runs fn in the directory that holds the files (an archiver takes them
    // by name from the current directory).
    [[nodiscard]] base::Status run_inside(const std::function<void()>& fn) const;

private:
    std::unique_ptr<os::ScratchDir> scratch_;
    std::vector<DataFile> files_;
    std::string problem_;
};

}  // namespace maint
