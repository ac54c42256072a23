/*
 * Passes each help request through one function pointer, g_viewer, which set_help_viewer keeps
 * from being null so that show_help_topic can call it unchecked.
 */
#include "prefs/help_topic.h"

#include "shell/program_state.h"
#include "ui/widgets/help_viewer.h"

namespace prefs {

namespace {

void show_in_program_help(const std::string& topic) {
    widgets::show_help({.topic = topic, .file = shell::program_dir});
}

HelpViewer g_viewer = show_in_program_help;

}  // namespace

void set_help_viewer(HelpViewer viewer) { g_viewer = viewer ? viewer : show_in_program_help; }

void show_help_topic(const std::string& topic) { g_viewer(topic); }

}  // namespace prefs
