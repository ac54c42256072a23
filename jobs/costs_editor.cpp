#include "jobs/costs_editor.h"

#include <algorithm>
#include <array>

#include "jobs/edit_lock.h"
#include "jobs/list_line.h"
#include "jobs/messages.h"
#include "jobs/screen_colours.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/number_field.h"
#include "ui/widgets/window.h"

namespace jobs {

namespace {

using namespace platform;

constexpr const char* kWide = "########.##";
constexpr const char* kNarrow = "#######.##";

struct MoneyField {
    base::Money data::JobRecord::*value;
    int column;  // on the line's row; 0 = in the pop-up
    const char* picture;
};

// The order is the order of editing, with the pop-up second, and the editing loop ends at index 6.
// The row's columns are 12 apart for 11-character pictures; the last picture is one shorter and
// fills columns 69 to 78.
constexpr std::array<MoneyField, 7> kFields = {{
    {&data::JobRecord::bid, 9, kWide},
    {&data::JobRecord::estimated_cost, 0, kWide},
    {&data::JobRecord::billed, 21, kWide},
    {&data::JobRecord::costs, 33, kWide},
    {&data::JobRecord::payments, 45, kWide},
    {&data::JobRecord::cost_to_complete, 57, kWide},
    {&data::JobRecord::gross_profit, 69, kNarrow},
}};

constexpr int kPopupColumn = 17;

// One input; true when the value typed differs from the one shown.
bool edit_money(data::JobRecord& rec, const MoneyField& f, int row, int& exit) {
    base::Money& value = rec.*f.value;
    const std::string shown = base::money_text(value, 2);
    const int at_row = f.column ? row : row + 2;
    const int at_col = f.column ? f.column : kPopupColumn;
    const std::string typed = widgets::edit_number_field(
        {.row = at_row, .column = at_col, .picture = f.picture, .value = shown}, exit);
    // Both sides are compared as parsed text, so digits that the two-decimal text drops do not
    // count as a change. Text that does not parse leaves the value as it was.
    const auto before = base::money_parse(shown);
    const auto after = base::money_parse(typed);
    if (!after || after == before) return false;
    value = *after;
    return true;
}

// Edits the fields of the line on its row until the editing ends; the key
// that ended it goes to exit. True when a value was changed.
bool edit_fields(data::JobRecord& rec, int row, int& exit) {
    const ScreenSave whole = save_screen();
    widgets::draw_window({.title = "Est. Cost",
                          .top = row + 1,
                          .left = 15,
                          .bottom = row + 3,
                          .right = 29,
                          .attr = window_attr(),
                          .frame = widgets::FrameStyle::kSingle,
                          .shadow = widgets::Shadow::kBelowRight});
    write_text(money_field(kWide, rec.estimated_cost), row + 2, kPopupColumn, window_attr());
    widgets::show_function_keys("120AQ");
    const ListGeometry& g = list_geometry(kCostsMode);
    write_text(list_line_text(rec, kCostsMode), row, g.left, window_attr());
    bool changed = false;
    int field = 0;
    for (;;) {
        changed |= edit_money(rec, kFields[static_cast<std::size_t>(field)], row, exit);
        write_text(list_line_text(rec, kCostsMode), row, g.left, window_attr());
        if (exit == kEsc || exit == kF1 || exit == kF2) break;
        if (exit == kEnter || exit == kDown || exit == kTab) {
            if (field == 6) break;
            ++field;
        } else if (exit == kShiftTab || exit == kUp) {
            field = std::max(0, field - 1);
        }
    }
    restore_screen(whole);
    return changed;
}

}  // namespace

int edit_costs_line(JobFiles& files, const std::string& key, int row) {
    EditLock lock;
    if (!lock.take(files, key)) return kEsc;
    data::JobRecord rec;
    const base::Status read = files.get_eq(key, rec);
    if (read != kStatusOk) {
        report_file_error(read, "JobEdit");
        return kEsc;
    }
    data::JobRecord as_read = rec;
    bool changed = false;
    for (;;) {
        int exit = kEnter;
        changed |= edit_fields(rec, row, exit);
        if (!changed) return exit;
        if ((exit == kEsc || exit == kF2) &&
            !message_box({.row = 15,
                          .column = 20,
                          .width = 40,
                          .kind = widgets::MessageKind::kYesNo,
                          .sound = widgets::Sound::kTick},
                         "Do you want to save the changes you made to this line?"))
            return exit;
        // A new contract price is the line's bid amount: it moves the
        // monthly history as the General Information screen's change does,
        // so the reports of the history and those of the lines agree. The
        // other figures are the record's alone.
        const base::Status status =
            rec.bid == as_read.bid ? files.update_record(as_read, rec) : files.change_line(as_read, rec);
        // Changed by another session first: its figures, to be edited again.
        if (status == base::Status::kChangedElsewhere) {
            report_changed_elsewhere(key);
            if (files.get_eq(key, rec) != kStatusOk) return kEsc;
            as_read = rec;
            changed = false;
            continue;
        }
        // After a full disk the figures stay as typed, to be saved again.
        if (status == kStatusOk || !report_change_failure(status, "JobEdit")) return exit;
    }
}

}  // namespace jobs
