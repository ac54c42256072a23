#pragma once
// Where the configuration record is kept, behind one plain record of
// procedures as the job book is: Config.KTB in the current directory (the
// default), or the job book's database while the job book is there. The
// load and save of data/config.h go through the one installed, so no
// command above data/ knows which it is.
#include <string>

#include "base/status.h"

namespace data {

struct ConfigStore {
    const char* name;  // "Config.KTB", as messages name it
    // The record's bytes as kept (may be short); kFileNotFound when none
    // is kept yet.
    base::Status (*read)(std::string& record);
    base::Status (*write)(const std::string& record);
    // Why a read or write failed, to follow "could not be written":
    // " (DOS error 5)".
    std::string (*failure_text)(base::Status status);
};

// Config.KTB in the current directory.
const ConfigStore& config_file_store();

// The store the load and save use; Config.KTB until another is installed.
void install_config_store(const ConfigStore& store);
const ConfigStore& config_store();

// "Config.KTB could not be written (DOS error 5)": where the record is
// kept, what failed, and why.
std::string config_problem(const std::string& what_failed, base::Status status);

}  // namespace data
