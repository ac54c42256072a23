/*
 * Draws a two-row bar of key caps over labels and turns a screen position on it back into a key
 * code. Each draw reads the caption file again, lays the captions out for the selector, writes
 * them to video memory and keeps the layout in g_shown. Position lookups use that layout, but
 * compare it with video memory first, so a bar since drawn over yields no key.
 */
#include "ui/widgets/function_key_bar.h"

#include <fstream>
#include <sstream>

#include "os/file_services.h"
#include "os/program_path.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/widgets/function_key_list.h"

namespace widgets {

namespace {

constexpr int kCapAttr = 0x70;

// The bar last drawn, for function_key_at.
FkeyBar g_shown;

// The key a key cap names, or 0.
int key_of_cap(const std::string& cap) {
    const std::size_t first = cap.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    // Caps arrive padded: for " F1 " first is 1 and the last non-blank is 2, so two characters are
    // kept.
    const std::string name = cap.substr(first, cap.find_last_not_of(' ') + 1 - first);
    static const std::pair<const char*, int> kNamed[] = {
        {"Ins", platform::kIns},   {"Del", platform::kDel},   {"Esc", platform::kEsc},
        {"PgUp", platform::kPgUp}, {"PgDn", platform::kPgDn},
    };
    for (const auto& [text, code] : kNamed)
        if (name == text) return code;
    // The length and digit checks leave std::stoi one or two digits, so it cannot throw.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
        name.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::stoi(name.substr(1));
        // Function key codes run downwards: F3 gives kF1 - 2. F0 and F11 upwards give 0.
        if (n >= 1 && n <= 10) return platform::kF1 - (n - 1);
    }
    return 0;
}

// Whether the screen still shows the key cap where it was drawn.
bool still_shown(const FkeyPlacement& k, int row) {
    for (std::size_t i = 0; i < k.cap.size(); ++i) {
        const platform::Cell& c = platform::cell(row, k.column + static_cast<int>(i));
        if (c.attr != kCapAttr || c.ch != static_cast<unsigned char>(k.cap[i])) return false;
    }
    return true;
}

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
    // A file that opens ends the search, even when it holds no entries.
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
    // Read before the rows are blanked, so the bar takes on the colour already on the screen.
    const int label_attr = platform::cell(bar.row + 1, 1).attr;
    const std::string blanks(platform::kCols, ' ');
    platform::write_text(blanks, bar.row, 1, label_attr);
    platform::write_text(blanks, bar.row + 1, 1, label_attr);
    for (const FkeyPlacement& k : bar.keys) {
        platform::write_text(k.cap, bar.row, k.column, kCapAttr);
        platform::write_text(k.label, bar.row + 1, k.column, label_attr);
    }
    g_shown = bar;
}

int function_key_at(int row, int col) {
    if (row != g_shown.row && row != g_shown.row + 1) return 0;
    for (const FkeyPlacement& k : g_shown.keys) {
        const int width = static_cast<int>(k.cap.size());
        // Cap and label share one width, so this range serves both rows; only the cap is compared
        // with the screen.
        if (col >= k.column && col < k.column + width && still_shown(k, g_shown.row))
            return key_of_cap(k.cap);
    }
    return 0;
}

}  // namespace widgets
