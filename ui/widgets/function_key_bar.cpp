/*
 * Draws the key caption bar over two rows of the screen. Each call reads the caption list from
 * disk again, lets layout_fkeys match it to the selector, and writes the placements that come back
 * onto freshly blanked rows. Nothing is kept between calls, so an edited list shows at the next
 * one.
 */
#include "ui/widgets/function_key_bar.h"

#include <fstream>
#include <sstream>

#include "os/file_services.h"
#include "os/program_path.h"
#include "ui/platform/screen.h"
#include "ui/widgets/function_key_list.h"

namespace widgets {

namespace {

constexpr int kCapAttr = 0x70;

bool read_text(const std::string& host_path, std::string& out) {
    std::ifstream in(host_path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// The list in the current directory, else beside the program.
std::vector<FkeyEntry> load_fkey_list() {
    std::string host;
    std::string text;
    // A list that can be read ends the search even when it yields no entries.
    if (os::resolve_path("fkey.lst", host) == base::Status::kOk && read_text(host, text))
        return parse_fkey_list(text);
    std::string exe;
    std::int16_t length = 0;
    os::program_dos_path(exe, length);
    const auto slash = exe.rfind('\\');
    if (length > 0 && slash != std::string::npos &&
        os::resolve_path(exe.substr(0, slash + 1) + "FKEY.LST", host) == base::Status::kOk &&
        read_text(host, text))
        return parse_fkey_list(text);
    return {};
}

}  // namespace

void show_function_keys(const std::string& selector) {
    const FkeyBar bar = layout_fkeys(selector, load_fkey_list());
    // Taken before the rows are blanked, so the bar keeps the colour already on the label row.
    const int label_attr = platform::cell(bar.row + 1, 1).attr;
    const std::string blanks(platform::kCols, ' ');
    platform::write_text(blanks, bar.row, 1, label_attr);
    platform::write_text(blanks, bar.row + 1, 1, label_attr);
    for (const FkeyPlacement& k : bar.keys) {
        platform::write_text(k.cap, bar.row, k.column, kCapAttr);
        platform::write_text(k.label, bar.row + 1, k.column, label_attr);
    }
}

}  // namespace widgets
