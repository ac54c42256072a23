#pragma once
// The settings the PC took from the machine itself, read from ledgerwick.ini:
// owner name for report headings, the floppy drives, the printer ports, the
// formatter command, the sound and mouse switches, the colours, the node
// cache's size and the paper of a PDF. Every key has a working default, so no
// file is needed. docs/usage.md lists the keys.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/printer_port.h"

namespace data {

// The paper of a PDF report (paper = letter | a4).
enum class Paper { kLetter, kA4 };

struct FloppySetting {
    std::string host_dir;     // empty: no such drive
    bool is_default = false;  // the folder under the data directory, made on first use
};

// Room for every branch and leaf node of the largest index of a
// 1,000,000-line directory (JobDate.KTB: about 46,000 nodes, 9.3 MB of
// images), so its finds read no node from the disk.
inline constexpr int kDefaultNodeCacheMiB = 12;
inline constexpr int kMostNodeCacheMiB = 1024;

// Where the job book is kept: the key files of the data directory, or a
// PostgreSQL server (database, a libpq connection string or URI).
enum class StoreKind { kKeyFiles, kPostgresql };

struct Settings {
    std::string owner_name;                     // CP437, from the file's UTF-8
    std::array<FloppySetting, 2> floppy;        // A:, B:
    std::array<os::PrinterDestination, 3> lpt;  // LPT1 to LPT3
    std::vector<std::string> formatter;         // command words; empty: none set up
    bool sound = true;
    bool mouse = true;
    bool mouse_given = false;         // the file names the mouse switch
    bool pc_colours = true;           // colours = pc, else terminal (its own palette)
    // The most memory each index file's node cache takes, in MiB; a cache
    // grows to it only as far as the nodes read and written need.
    int node_cache_mib = kDefaultNodeCacheMiB;
    std::optional<Paper> paper;  // of a PDF report; none: the locale's
    StoreKind store = StoreKind::kKeyFiles;
    std::string database;  // may hold a password: never shown, logged or written
    std::string source;    // the file read, "" when none
};

constexpr std::string_view kSettingsFileName = "ledgerwick.ini";

Settings& settings();
// The defaults, and the drive table set from them.
void reset_settings();

// Reads the first ledgerwick.ini found, in the current directory, then in
// $XDG_CONFIG_HOME/ledgerwick/ (default ~/.config/ledgerwick/), into the
// shared record (defaults first) and sets the floppy drives of the drive
// table. Returns one message per bad line, for start-up
// to show.
std::vector<std::string> load_settings();

// Reads one settings file over the values already in out; returns the
// problems found ("FILE, line N: what is wrong: the line", a long line cut
// short). A UTF-8 byte order mark before the first line is no part of it.
std::vector<std::string> read_settings_file(const std::string& path, Settings& out);

// The problems of load_settings as the one note start-up shows, however
// many there are: how many in all when they are more than a few, then the
// first few, one a line.
inline constexpr std::size_t kSettingsProblemsShown = 5;
std::string settings_problems_note(const std::vector<std::string>& problems);

// Copies the floppy settings into the drive table.
void apply_drive_settings(const Settings& s);

// The formatter command for a drive, "{drive}" replaced by its letter and
// colon ("A:") and "{dir}" by its host directory; empty when none is set up.
std::vector<std::string> formatter_command(const Settings& s, char drive);

}  // namespace data
