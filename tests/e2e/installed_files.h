#pragma once
// What an installed copy holds, relative to its prefix: the same for
// cmake --install and for the Debian package under /usr.
#include <filesystem>
#include <set>
#include <string>

namespace e2e {

inline std::set<std::string> installed_files() {
    std::set<std::string> files = {
        "bin/ledgerwick",
        "bin/lwtool",
        "lib/ledgerwick/modules/ledgerwick-pdf.so",
        "share/man/man1/ledgerwick.1.gz",
        "share/man/man1/lwtool.1.gz",
        "share/man/man5/ledgerwick.ini.5.gz",
        "share/doc/ledgerwick/README.md",
        "share/doc/ledgerwick/usage.md",
        "share/doc/ledgerwick/platform.md",
        "share/doc/ledgerwick/performance.md",
        "share/doc/ledgerwick/reliability.md",
        "share/doc/ledgerwick/postgresql.md",
        "share/doc/ledgerwick/packaging.md",
        "share/doc/ledgerwick/copyright",
        "share/doc/ledgerwick/changelog.gz",
    };
    // Every companion file that ships with the program: those of share/ as
    // they are, and PRINTER.DAT made from its table in share/source/.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(LW_SOURCE_DIR) / "share")) {
        if (entry.is_regular_file()) {
            files.insert("share/ledgerwick/" + entry.path().filename().string());
        }
    }
    files.insert("share/ledgerwick/PRINTER.DAT");
    return files;
}

}  // namespace e2e
