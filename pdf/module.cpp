/*
 * Looks for the PDF module in its possible places, loads it and checks that it fits this program.
 * module_api is the way in: its first call does the search, and later ones return the same table
 * or the same reason.
 */
#include "pdf/module.h"

#include <dlfcn.h>

#include <filesystem>

#include "os/program_path.h"

namespace pdf {

namespace {

constexpr const char* kModuleName = "ledgerwick-pdf.so";
// The build names the installed directory relative to the installed program.
constexpr const char* kInstalledDir = LW_INSTALLED_MODULE_DIR;

struct Loaded {
    const LwPdfApi* api = nullptr;
    std::string why{};
};

Loaded load() {
    Loaded loaded;
    for (const std::string& file : module_files()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            // Only a file that is not there leads on to the next place; one that is found but
            // cannot be used ends the search with its own reason.
            continue;
        }
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            loaded.why = dlerror();
            return loaded;
        }
        using Entry = const LwPdfApi* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, "lw_pdf_api"));
        const LwPdfApi* api = entry != nullptr ? entry() : nullptr;
        // The version is compared before any function in the table is called.
        if (api == nullptr || api->version != kLwPdfApiVersion) {
            loaded.why = file + " is not this version's PDF module";
            return loaded;
        }
        loaded.api = api;
        return loaded;
    }
    loaded.why = "the PDF module " + std::string(kModuleName) + " is not installed";
    return loaded;
}

}  // namespace

std::vector<std::string> module_files() {
    const std::filesystem::path beside = os::companion_dirs_searched().front();
    return {(beside / kModuleName).lexically_normal().string(),
            (beside / kInstalledDir / kModuleName).lexically_normal().string()};
}

const LwPdfApi* module_api(std::string& why) {
    // A failure is kept too: a module installed during the run is not noticed until the next
    // start.
    static const Loaded loaded = load();
    why = loaded.why;
    return loaded.api;
}

}  // namespace pdf
