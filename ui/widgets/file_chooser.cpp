/*
 * Turns a file pattern into a list on the screen and the user's picks into file names.
 * choose_files saves the screen and hands the rest to list_and_choose, which checks the drive and
 * directory, reads the files into table rows, sorts them and passes them to pick. pick makes one
 * display line per row and maps the menu's answer back to names by position. A failure on the way
 * is said in a box and gives an empty result.
 */
#include "ui/widgets/file_chooser.h"

#include <ctime>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "base/sort_rows.h"
#include "os/descriptions.h"
#include "os/dos_path.h"
#include "os/drives.h"
#include "os/find.h"
#include "os/name_match.h"
#include "ui/platform/screen.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/disk_error_box.h"
#include "ui/widgets/ensure_path.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/list_box.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/scrolling_menu.h"
#include "ui/widgets/tagging_menu.h"

namespace widgets {

using base::operator""_cp;
using base::Status;

namespace {

// The list box: rows 3 to 21 either way, columns 5 to 76.
constexpr int kTop = 3;
constexpr int kLeft = 5;
constexpr int kWidth = 72;
constexpr int kPickRows = 15;
// Two rows fewer than for picking, as the tagging menu also has its button in the same box height.
constexpr int kTagRows = 13;

// The columns of a list line.
constexpr int kNameOnlyWidth = 44;
// Name 14, a space and description 29 come to 44, the name-only width, so size, date and time
// stand in the same columns in the three forms.
constexpr int kNameWidth = 14;
constexpr int kDescriptionWidth = 29;

// The columns of the table the list is built from.
enum Column : std::size_t { kName, kSize, kDate, kTime, kDescription, kColumns };

// The three masks are each six characters wide, so the dates line up whatever the unit. 99,999
// bytes is shown in full; 100,000 bytes is 97.66 k and shows as 98 k.
std::string size_text(std::uint64_t size) {
    constexpr double kKilo = 1024.0;
    if (size < 100'000) return base::print_using("##,###", {static_cast<double>(size)});
    const double kilobytes = static_cast<double>(size) / kKilo;
    // 9999.5 or more could round to 10000, five digits for a mask of four; 10,239,488 bytes is the
    // first size shown in M, as 10 M.
    if (kilobytes < 9999.5) return base::print_using("#### k", {kilobytes});
    return base::print_using("#### M", {kilobytes / kKilo});
}

void date_and_time(std::time_t modified, std::string& date, std::string& time) {
    std::tm local{};
    localtime_r(&modified, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%m/%d/%y", &local);
    date = buffer;
    std::strftime(buffer, sizeof buffer, "%H:%M", &local);
    time = buffer;
}

// HP soft fonts: a portrait font ends in SFP, a landscape one in SFL.
std::string font_description(std::string_view name) {
    // The last dot counts, so A.B.SFP is judged by SFP; a name without a dot gets no description.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view ext = name.substr(dot + 1);
    if (os::same_name(ext, "SFP")) return "Soft font, portrait";
    if (os::same_name(ext, "SFL")) return "Soft font, landscape";
    return {};
}

base::TableRow table_row(const os::FindEntry& entry, const os::Descriptions& descriptions,
                         const std::string& dir, const FileChoice& choice) {
    base::TableRow row(kColumns);
    row[kName] = entry.name;
    row[kSize] = size_text(entry.size);
    date_and_time(entry.modified, row[kDate], row[kTime]);
    if (choice.display != DisplayForm::kNameOnly) {
        // describe gets dir and name simply joined, so dir must end in a backslash, as ensure_path
        // leaves it. When either source gives nothing, the extension may still supply a text.
        row[kDescription] = choice.describe ? choice.describe(dir + entry.name)
                                            : os::description_of(descriptions, entry.name);
        if (row[kDescription].empty()) row[kDescription] = font_description(entry.name);
    }
    return row;
}

std::string list_line(const base::TableRow& row, DisplayForm form) {
    const std::string tail = "  " + row[kSize] + "  " + row[kDate] + " " + row[kTime];
    switch (form) {
        case DisplayForm::kNameThenDescription:
            return padded_item(row[kName], kNameWidth) + " " +
                   padded_item(row[kDescription], kDescriptionWidth) + tail;
        case DisplayForm::kDescriptionThenName:
            return padded_item(row[kDescription], kDescriptionWidth) + " " +
                   padded_item(row[kName], kNameWidth) + tail;
        case DisplayForm::kNameOnly:
            break;
    }
    return padded_item(row[kName], kNameOnlyWidth) + tail;
}

// The matching files as table rows; the status of the find when there are none.
Status read_rows(const std::string& dir, const std::string& name, const os::Descriptions& descriptions,
                 const FileChoice& choice, std::vector<base::TableRow>& rows) {
    os::FindState state;
    os::FindEntry entry;
    Status rc = os::find_first(dir + name, 0, state, entry);
    while (rc == Status::kOk) {
        rows.push_back(table_row(entry, descriptions, dir, choice));
        rc = os::find_next(state, entry);
    }
    // A find that stops after at least one file counts as success with the rows read so far; with
    // no rows the caller learns the reason from rc.
    return rows.empty() ? rc : Status::kOk;
}

std::vector<std::string> pick(const FileChoice& choice, const std::string& title,
                              const std::vector<base::TableRow>& rows) {
    std::vector<std::string> lines;
    // Line i shows row i, which is how a tag or item number finds its name below; sorting or
    // filtering the lines alone would return the wrong files.
    for (const base::TableRow& row : rows) lines.push_back(list_line(row, choice.display));
    const ChooserColours c = chooser_colours();
    std::vector<std::string> names;
    if (choice.several) {
        show_function_keys("BCo");
        std::vector<bool> tags;
        run_tagging_menu({.title = title,
                          .top = kTop,
                          .left = kLeft,
                          .visible = kTagRows,
                          .width = kWidth,
                          .button = std::string("«Continue»"_cp),
                          .normal_attr = c.normal,
                          .highlight_attr = c.highlight,
                          .marker_attr = c.title,
                          .button_attr = c.title,
                          .title_attr = c.title,
                          .shadow = Shadow::kBelowRight,
                          .mouse = choice.mouse},
                         lines, tags);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (tags[i]) names.push_back(rows[i][kName]);
    } else {
        show_function_keys("ANPCS");
        const int item = run_scrolling_menu({.title = title,
                                             .top = kTop,
                                             .left = kLeft,
                                             .visible = kPickRows,
                                             .width = kWidth,
                                             .normal_attr = c.normal,
                                             .highlight_attr = c.highlight,
                                             .title_attr = c.title,
                                             .shadow = Shadow::kBelowRight,
                                             .mouse = choice.mouse},
                                            lines);
        // Items count from 1: item 3 is rows[2], and 0 or less means nothing was picked.
        if (item > 0) names.push_back(rows[static_cast<std::size_t>(item - 1)][kName]);
    }
    return names;
}

std::vector<std::string> list_and_choose(const FileChoice& choice, const platform::ScreenSave& saved) {
    const os::DosPath parts = os::parse_dos_path(choice.pattern);
    if (parts.directory.empty()) {
        show_chooser_note("Path not found.", choice.mouse);
        return {};
    }
    std::string root;
    // The drive is checked before the directory, so a drive failure is told in the disk error box
    // with its number and not by ensure_path.
    if (const Status rc = os::drive_root(parts.drive[0], root); rc != Status::kOk) {
        show_disk_error(base::status_number(rc));
        return {};
    }
    std::string dir = parts.drive + parts.directory;
    if (!ensure_path(dir, {.missing = MissingDirectory::kReport, .mouse = choice.mouse})) return {};
    // "A:\DATA\" has no name and lists "*.*"; a name left empty by a pattern with a problem stays
    // empty and is refused below.
    const std::string name =
        parts.name.empty() && parts.problem == os::PathProblem::kNone ? "*.*" : parts.name;
    if (name.empty()) {
        show_chooser_note("No files available.", choice.mouse);
        return {};
    }
    // The description file is read only if its text can be shown: not for the name-only form, nor
    // when describe supplies the texts.
    const os::Descriptions descriptions = choice.display == DisplayForm::kNameOnly || choice.describe
                                              ? os::Descriptions{}
                                              : os::read_descriptions(dir);
    show_message({.row = 10, .column = 30, .width = 21, .kind = MessageKind::kMessage}, "Reading");
    std::vector<base::TableRow> rows;
    const Status rc = read_rows(dir, name, descriptions, choice, rows);
    // Takes down the "Reading" box before a note or the list is drawn.
    platform::restore_screen(saved);
    if (rc != Status::kOk) {
        show_chooser_note(rc == Status::kNoMoreFiles ? "No files available." : "Path not found.",
                          choice.mouse);
        return {};
    }
    base::sort_rows(rows, choice.display == DisplayForm::kDescriptionThenName ? kDescription : kName);
    const std::vector<std::string> names =
        pick(choice, choice.title.empty() ? dir + name : choice.title, rows);
    if (names.empty()) show_chooser_note("Nothing chosen.", choice.mouse);
    return names;
}

}  // namespace

std::vector<std::string> choose_files(const FileChoice& choice) {
    // Taken before anything is drawn; the restore below covers each early return of
    // list_and_choose.
    const platform::ScreenSave saved = platform::save_screen();
    std::vector<std::string> names = list_and_choose(choice, saved);
    platform::restore_screen(saved);
    return names;
}

}  // namespace widgets
