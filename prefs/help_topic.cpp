#include "prefs/help_topic.h"

#include "base/cp437.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/message_box.h"

namespace prefs {

namespace {

using base::operator""_cp;

HelpViewer g_viewer = nullptr;

}  // namespace

void set_help_viewer(HelpViewer viewer) { g_viewer = viewer; }

void show_help_topic(const std::string& topic) {
    if (g_viewer) {
        g_viewer(topic);
        return;
    }
    widgets::show_message({.row = 9,
                           .column = 17,
                           .width = 46,
                           .kind = widgets::MessageKind::kOk,
                           .sound = widgets::Sound::kTick,
                           .mouse = platform::mouse_present},
                          std::string("Help■"_cp) + "The help for this screen (|" + topic +
                              "|) is not installed with this copy of Ledgerwick.");
}

}  // namespace prefs
