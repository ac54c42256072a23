/*
 * Asks for the font of one printer slot: it reads the printer records, lists the printer's fonts,
 * and follows the choice with a soft-font file or a size where one is needed. An empty answer is
 * returned when the records cannot be read, no font is listed, or a step is left without a choice.
 */
#include "prefs/font_chooser.h"

#include <algorithm>
#include <vector>

#include "base/cp437.h"
#include "data/printer_file.h"
#include "prefs/font_size_dialog.h"
#include "prefs/printer_file_read.h"
#include "prefs/soft_font_chooser.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/scrolling_menu.h"

namespace prefs {

namespace {

using base::operator""_cp;

constexpr int kListTop = 4;
constexpr int kListRows = 13;
constexpr int kNarrowestList = 40;

// The list is four columns wider than its longest item or title, but at least 40. It is centred on
// column 40: a width of 50 starts at column 15.
int run_font_list(const std::string& title, const std::vector<std::string>& items) {
    int width = std::max<int>(kNarrowestList, static_cast<int>(title.size()) + 4);
    for (const std::string& item : items) width = std::max(width, static_cast<int>(item.size()) + 4);
    const widgets::ChooserColours c = widgets::chooser_colours();
    return widgets::run_scrolling_menu({.title = title,
                                        .top = kListTop,
                                        .left = 40 - width / 2,
                                        .visible = kListRows,
                                        .width = width,
                                        .normal_attr = c.normal,
                                        .highlight_attr = c.highlight,
                                        .title_attr = c.title,
                                        .mouse = platform::mouse_present},
                                       items);
}

}  // namespace

data::FontAnswer choose_slot_font(const FontQuestion& question, std::string_view program_dir,
                                  std::string& soft_dir) {
    std::vector<std::string> records;
    if (!read_printer_records(program_dir, records)) return {};
    widgets::show_function_keys("ANPCS");
    const std::vector<data::FontChoice> fonts = data::font_choices(records, question.printer);
    if (fonts.empty()) return {};
    // Printers are numbered from 1, so printer 1 has record 0. The first character of the record
    // tells a laser printer from a dot-matrix one.
    const bool laser = records[static_cast<std::size_t>(question.printer - 1)][0] == data::kLaserMarker;
    std::vector<std::string> items;
    // This extra first item moves the laser fonts down by one, which the index below has to allow
    // for.
    if (laser) items.emplace_back("«Select a soft font»"_cp);
    for (const data::FontChoice& f : fonts) items.push_back(f.name);
    const std::string title = std::string(laser ? "Select Laser Font for " : "Select Dot Matrix Font for ") +
                              std::string(question.purpose);
    const int chosen = run_font_list(title, items);
    // The menu counts its items from 1 and gives 0 when nothing was chosen.
    if (chosen == 0) return {};
    if (laser && chosen == 1) {
        std::string file = choose_soft_font_file(soft_dir, question.extension);
        if (file.empty()) return {};
        // Record -1 says that the font comes from the file and not from a printer record.
        return {.record = -1, .soft_file = std::move(file)};
    }
    // The first font is choice 2 on a laser printer and choice 1 on a dot-matrix one; both give
    // index 0.
    const data::FontChoice& font = fonts[static_cast<std::size_t>(chosen - (laser ? 2 : 1))];
    // A scalable laser font (any pitch but 0) asks for its point size, a
    // dot-matrix font of pitch -1 for its pitch.
    const bool asks_size = laser ? font.pitch != 0 : font.pitch == -1;
    int size = 0;
    if (asks_size) {
        size = ask_font_size(font.name, laser ? FontMeasure::kPointSize : FontMeasure::kPitch);
        // A size of 0 drops the font choice as well, so no font is returned without the size it
        // needs.
        if (size == 0) return {};
    }
    return {.record = font.record, .size = size};
}

}  // namespace prefs
