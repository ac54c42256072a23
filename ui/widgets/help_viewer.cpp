/*
 * Finds a help file, reads it whole and shows either one topic or an index to pick from. show_help
 * indexes the text once; the topic list and the text then travel together, since a topic holds
 * only its position in that text. The index and the topic box take turns until the menu answers 0.
 * The screen is saved before the first write of a successful request and restored at the end,
 * which also removes the function-key bar.
 */
#include "ui/widgets/help_viewer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/cp437.h"
#include "os/file_services.h"
#include "os/find.h"
#include "os/name_match.h"
#include "ui/platform/colour.h"
#include "ui/platform/screen.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/help_file.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/mouse_calls.h"
#include "ui/widgets/scrolling_menu.h"

namespace widgets {

using base::operator""_cp;

namespace {

constexpr std::string_view kReading = "Reading help file...";
constexpr int kReadingRow = 22;
constexpr int kMinIndexWidth = 24;
constexpr int kMaxIndexWidth = 76;

// The help file found for the request: its host path, or "" with the name
// looked for.
std::string find_help_file(const std::string& file, std::string& looked_for) {
    const std::size_t cut = os::name_start(file);
    // Set before the search, so the caller can name the file even when nothing is found.
    looked_for = file.substr(cut);
    if (looked_for.empty()) looked_for = "*.HLP";
    for (char& c : looked_for) c = os::fold_case(c);
    os::FindState state;
    os::FindEntry entry;
    std::string host;
    const std::string dir = file.substr(0, cut);
    // Only the first match is used; its name carries no directory, so dir is put before it again.
    if (os::find_first(dir + looked_for, 0, state, entry) != base::Status::kOk ||
        os::resolve_path(dir + entry.name, host) != base::Status::kOk)
        return {};
    return host;
}

bool read_file(const std::string& host, std::string& text) {
    std::ifstream in(host, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    // An empty file still counts as read; a read error does not.
    return !in.bad();
}

void show_topic(const std::vector<HelpTopic>& topics, std::size_t topic, const std::string& text,
                std::int16_t mouse) {
    show_function_keys("");
    show_message({.row = 6, .column = 10, .width = 60, .kind = MessageKind::kOk, .mouse = mouse},
                 help_heading(topics, topic) + std::string("■"_cp) + help_text(text, topics[topic].position));
}

void run_index(const std::vector<HelpTopic>& topics, const std::string& text, std::int16_t mouse) {
    std::vector<std::string> lines;
    int longest = 0;
    for (const HelpTopic& t : topics) {
        lines.push_back(help_index_line(t));
        longest = std::max(longest, static_cast<int>(lines.back().size()));
    }
    // Four columns beyond the longest line, within limits: 30 gives 34, while 10 gives 14 and is
    // raised to 24, which puts left at 40 - 12 = 28.
    const int width = std::clamp(longest + 4, kMinIndexWidth, kMaxIndexWidth);
    const bool colour = platform::is_colour_display();
    int chosen = 1;
    for (;;) {
        // Drawn on every pass because show_topic clears the bar.
        show_function_keys("APNSQ");
        // The last choice goes back in as first_item, so the index can reopen at the topic just
        // read.
        chosen = run_scrolling_menu({.title = "Help Index",
                                     .top = 5,
                                     .left = 40 - width / 2,
                                     .visible = 13,
                                     .width = width,
                                     .normal_attr = colour ? 0x0B : 0x07,
                                     .highlight_attr = 0x70,
                                     .title_attr = colour ? 0x0E : 0x0F,
                                     .shadow = Shadow::kBelowRight,
                                     .mouse = mouse,
                                     .first_item = chosen},
                                    lines);
        // Menu items count from 1 and topics from 0, which leaves 0 free to mean that nothing was
        // picked.
        if (chosen == 0) return;
        show_topic(topics, static_cast<std::size_t>(chosen - 1), text, mouse);
    }
}

}  // namespace

void show_help(const HelpRequest& request) {
    std::string looked_for;
    const std::string host = find_help_file(request.file, looked_for);
    std::string text;
    // A file that is found but cannot be read gives the same message as none at all.
    if (host.empty() || !read_file(host, text)) {
        show_message({.row = 9,
                      .column = 17,
                      .width = 46,
                      .kind = MessageKind::kOk,
                      .sound = Sound::kTick,
                      .mouse = kResetMouse},
                     "No help files found. Re-copy |" + looked_for + "| from your original disk(s).");
        return;
    }
    const platform::ScreenSave saved = platform::save_screen();
    const int reading_attr = platform::cell(kReadingRow, 1).attr;
    platform::write_text(kReading, kReadingRow, 1, reading_attr);
    // Reset once; the result is handed to each later box and menu.
    const std::int16_t mouse = mouse_reset();
    const std::vector<HelpTopic> topics = index_help_file(text);
    platform::write_text(std::string(kReading.size(), ' '), kReadingRow, 1, reading_attr);
    const int topic = request.topic.empty() ? -1 : find_help_topic(topics, request.topic);
    if (topic >= 0)
        show_topic(topics, static_cast<std::size_t>(topic), text, mouse);
    else
        run_index(topics, text, mouse);
    platform::restore_screen(saved);
}

}  // namespace widgets
