#include "maint/about_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "base/status.h"
#include "data/pg_store.h"
#include "os/directories.h"
#include "os/drives.h"
#include "os/memory_figures.h"
#include "os/program_path.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/ok_button.h"
#include "ui/widgets/window.h"

namespace maint {

namespace {

using base::operator""_cp;

constexpr int kTop = 4;
constexpr int kLeft = 5;
constexpr int kBottom = 22;
constexpr int kRight = 75;
constexpr int kTextColumn = 7;
constexpr int kMemoryRow = 10;
constexpr int kDataRow = 12;
constexpr int kRootWarningColumn = 27;
constexpr int kProgramRow = 13;
constexpr int kDiskRow = 14;
constexpr int kDiskColumn = 9;
constexpr int kDatabaseRow = 16;
constexpr int kOkRow = 21;
constexpr int kOkColumn = 40;
// The figures the design's mask holds: 999,999,999 bytes in twelve places.
constexpr std::string_view kBytesField = "####,###,###";

int window_attr() { return platform::colour_table[0][4]; }
int warning_attr() { return platform::colour_table[0][5]; }

// A memory figure in whole kilobytes when the field's digits hold it, else in
// the first larger unit that does, so the line keeps its columns on a machine
// of gigabytes. A figure too wide for the field in one unit and below a half
// in the next is shown whole in the first, a column or two wider.
std::string memory_field(std::uint64_t bytes, std::string_view digits) {
    constexpr std::string_view kUnits = "kMGTPE";
    double value = static_cast<double>(bytes) / 1024;
    for (std::size_t unit = 0;; ++unit) {
        const std::string shown = base::print_using(digits, {value});
        if (shown.front() != '%') return shown + kUnits[unit];
        if (unit + 1 == kUnits.size() || std::llround(value / 1024) == 0)
            return shown.substr(1) + kUnits[unit];
        value /= 1024;
    }
}

std::string memory_line() {
    const os::MemoryFigures m = os::memory_figures();
    const std::string bar(" │ "_cp);
    return std::string("Free RAM ►"_cp) + " Common " + memory_field(m.common, "##") + bar + "Temp " +
           memory_field(m.temp, "##") + bar + "Far " + memory_field(m.far_heap, "##") + bar + "Stack " +
           memory_field(m.stack, "#") + bar + "DOS " + memory_field(m.system, "####") + "  ";
}

// The design's byte fields, widened alike for a disk too large for them
// rather than marking the figures with the "%" of an overflow.
std::string bytes_field(std::uint64_t largest) {
    const std::size_t digits = std::to_string(largest).size();
    const std::size_t places = digits + (digits - 1) / 3;
    return std::string(places > kBytesField.size() ? places - kBytesField.size() : 0, '#') +
           std::string(kBytesField);
}

std::string disk_line(char drive) {
    std::uint64_t total = 0;
    std::uint64_t free = 0;
    if (const base::Status status = os::disk_space(drive, total, free); status != base::Status::kOk)
        return "The free space of drive " + std::string(1, drive) + ": cannot be read (error " +
               base::to_string(status) + ").";
    // A drive that reports no size (a pseudo file system) has nothing used.
    const double used =
        total == 0 ? 0.0
                   : static_cast<double>(total - std::min(free, total)) / static_cast<double>(total) * 100;
    const std::string field = bytes_field(total);
    return base::print_using(field + " free of " + field + " total (###% used)",
                             {static_cast<double>(free), static_cast<double>(total), used});
}

std::string program_directory() {
    std::string path;
    std::int16_t length = 0;
    os::program_dos_path(path, length);
    return path.substr(0, path.rfind('\\') + 1);
}

void draw_about() {
    const int attr = window_attr();
    platform::write_text(memory_line(), kMemoryRow, kTextColumn, attr);
    std::string data_dir;
    if (const base::Status status = os::current_directory(data_dir); status != base::Status::kOk) {
        platform::write_text("Data path cannot be read: the current directory is gone", kDataRow, kTextColumn,
                             attr);
    } else {
        platform::write_text(base::to_cp437(data_dir).insert(0, "Data path "), kDataRow, kTextColumn, attr);
        if (data_dir.ends_with(":\\"))
            platform::write_text("◄══ best not to use root - see KTB.TXT"_cp, kDataRow, kRootWarningColumn,
                                 warning_attr());
        platform::write_text(disk_line(data_dir.front()), kDiskRow, kDiskColumn, attr);
    }
    platform::write_text("EXE path  " + base::to_cp437(program_directory()), kProgramRow, kTextColumn, attr);
    // The job book's server, without its password.
    if (const std::string database = data::pg_store_database(); !database.empty()) {
        platform::write_text(("Database  " + base::to_cp437(database)).substr(0, kRight - kTextColumn - 1),
                             kDatabaseRow, kTextColumn, attr);
    }
}

}  // namespace

void run_about_screen() {
    widgets::WindowStack stack;
    widgets::open_window({.title = "About KTB",
                          .top = kTop,
                          .left = kLeft,
                          .bottom = kBottom,
                          .right = kRight,
                          .attr = window_attr(),
                          .frame = widgets::FrameStyle::kDouble},
                         stack);
    draw_about();
    widgets::OkButton ok{.row = kOkRow, .column = kOkColumn, .mouse = platform::mouse_present};
    widgets::wait_for_ok_button(ok);
    widgets::close_window(stack);
}

}  // namespace maint
