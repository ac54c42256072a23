#pragma once
// The settings the PC took from the machine itself, read from ledgerwick.ini:
// owner name for report headings, the floppy drives, the printer ports, the
// formatter command, the sound and mouse switches, the colours and the paper
// of a PDF. Every key has a working default, so no file is needed.
// docs/usage.md lists the keys.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/printer_port.h"
#include "pdf/paper.h"

namespace data {

struct FloppySetting {
    std::string host_dir;     // empty: no such drive
    bool is_default = false;  // the folder under the data directory, made on first use
};

struct Settings {
    std::string owner_name;                     // CP437, from the file's UTF-8
    std::array<FloppySetting, 2> floppy;        // A:, B:
    std::array<os::PrinterDestination, 3> lpt;  // LPT1 to LPT3
    std::vector<std::string> formatter;         // command words; empty: none set up
    bool sound = true;
    bool mouse = true;
    bool pc_colours = true;           // colours = pc, else terminal (its own palette)
    std::optional<pdf::Paper> paper;  // of a PDF report; none: the locale's
    std::string source;               // the file read, "" when none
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
// problems found ("FILE, line N: what is wrong: the line").
std::vector<std::string> read_settings_file(const std::string& path, Settings& out);

// Copies the floppy settings into the drive table.
void apply_drive_settings(const Settings& s);

// The paper of a PDF report: the setting's, else the locale's.
pdf::Paper pdf_paper(const Settings& s);

// The formatter command for a drive, "{drive}" replaced by its letter and
// colon ("A:") and "{dir}" by its host directory; empty when none is set up.
std::vector<std::string> formatter_command(const Settings& s, char drive);

}  // namespace data
