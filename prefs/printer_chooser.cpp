/*
 * Lets the user pick a printer from a list and then the port it is on, each list drawn over a
 * saved screen that is put back afterwards. choose_printer_and_port reads the records, narrows
 * them by the filter, shows them through list_printers and goes on to choose_port, which can also
 * be called by itself. Both lists answer with an entry number counted from 1, and 0 stands for
 * Esc. The caller's printer and port are written only once the user has gone through every
 * question.
 */
#include "prefs/printer_chooser.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "prefs/printer_file_read.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/popup_menu.h"
#include "ui/widgets/scrolling_menu.h"

namespace prefs {

namespace {

using base::operator""_cp;

// With fewer entries the list is a pop-up one; else it scrolls this many.
constexpr int kPopupLimit = 14;
// The limit above counts «None» too: 12 printers make 13 entries and a pop-up list, 13 printers
// make 14 and a scrolling one.
constexpr int kScrollingRows = 13;
constexpr int kListTop = 4;
constexpr int kListLeft = 6;
constexpr int kNarrowestList = 24;

struct FilterWords {
    const char* kind;   // in the note
    const char* title;  // of the list
};

// The kind ends in a blank because it goes straight before "printer" in the note; for both kinds
// it is empty, and the note reads "Select the printer".
FilterWords words(data::PrinterFilter filter) {
    switch (filter) {
        case data::PrinterFilter::kLaser:
            return {"laser ", "Laser Printers"};
        case data::PrinterFilter::kDotMatrix:
            return {"dot matrix ", "Dot Matrix Printers"};
        case data::PrinterFilter::kBoth:
            break;
    }
    return {"", "Printers"};
}

int list_printers(const std::string& title, const std::vector<std::string>& items, int first) {
    // Wide enough for the title and the longest entry with 4 columns to spare, and never below 24:
    // "Dot Matrix Printers" needs 19 + 4 = 23 and gets 24, while a name of 30 characters makes it
    // 34.
    int width = std::max<int>(kNarrowestList, static_cast<int>(title.size()) + 4);
    for (const std::string& item : items) width = std::max(width, static_cast<int>(item.size()) + 4);
    const widgets::ChooserColours c = widgets::chooser_colours();
    if (static_cast<int>(items.size()) < kPopupLimit) {
        return widgets::show_popup_menu({.title = title,
                                         .top = kListTop,
                                         .left = kListLeft,
                                         .width = width,
                                         .normal_attr = c.normal,
                                         .highlight_attr = c.highlight,
                                         .title_attr = c.title,
                                         .mouse = platform::mouse_present,
                                         .first_item = first},
                                        items);
    }
    return widgets::run_scrolling_menu({.title = title,
                                        .top = kListTop,
                                        .left = kListLeft,
                                        .visible = kScrollingRows,
                                        .width = width,
                                        .normal_attr = c.normal,
                                        .highlight_attr = c.highlight,
                                        .title_attr = c.title,
                                        .mouse = platform::mouse_present,
                                        .first_item = first},
                                       items);
}

}  // namespace

bool choose_printer_and_port(data::PrinterFilter filter, std::string_view program_dir, int& printer,
                             int& port) {
    std::vector<std::string> records;
    // Nothing has been drawn yet, so a failed read can return without restoring the screen.
    if (!read_printer_records(program_dir, records)) return false;
    const FilterWords w = words(filter);
    const platform::ScreenSave saved = platform::save_screen();
    widgets::show_message(
        {.row = 8, .column = 43, .width = 32, .kind = widgets::MessageKind::kMessage},
        std::string("Select the ") + w.kind + std::string("printer you will be using or «None»."_cp));
    const std::vector<data::PrinterChoice> choices = data::printer_choices(records, filter);
    std::vector<std::string> items{std::string("«None»"_cp)};
    for (const data::PrinterChoice& p : choices) items.push_back(p.name);
    const int chosen = list_printers(w.title, items, data::first_printer_entry(choices, printer));
    // The printer list and its note go before the port is asked for, so choose_port saves and
    // restores a screen without them.
    platform::restore_screen(saved);
    if (chosen == 0) return false;
    // «None» has no port to ask for, so the port keeps its value.
    if (chosen == 1) {
        printer = 0;
        return true;
    }
    // Asked before printer is assigned: Esc here must leave the old printer in place as well as
    // the old port.
    const int new_port = choose_port(port);
    if (new_port == 0) return false;
    // Entry 1 is «None» and entry 2 is choices[0], hence the 2 taken off: entry 4 is choices[2].
    // The record number is stored, not the place in the list, since the filter may have left
    // records out.
    printer = choices[static_cast<std::size_t>(chosen - 2)].record;
    port = new_port;
    return true;
}

int choose_port(int port) {
    const platform::ScreenSave saved = platform::save_screen();
    widgets::show_message({.row = 7, .column = 35, .width = 33, .kind = widgets::MessageKind::kMessage},
                          "Select the port to which the printer is connected.");
    const widgets::ChooserColours c = widgets::chooser_colours();
    // The entries stand in port order, so the entry number returned is the port number itself. The
    // clamp affects only the highlight: a port of 0 starts on LPT1:, one of 5 on LPT3:.
    const int chosen = widgets::show_popup_menu({.title = "Printer Port",
                                                 .top = 12,
                                                 .left = 44,
                                                 .width = 18,
                                                 .normal_attr = c.normal,
                                                 .highlight_attr = c.highlight,
                                                 .title_attr = c.title,
                                                 .mouse = platform::mouse_present,
                                                 .first_item = std::clamp(port, 1, 3)},
                                                {"LPT1:", "LPT2:", "LPT3:"});
    platform::restore_screen(saved);
    return chosen;
}

}  // namespace prefs
