#include "shell/main_loop.h"

#include "data/config.h"
#include "data/job_store.h"
#include "shell/desktop.h"
#include "shell/dispatch.h"
#include "shell/program_state.h"
#include "ui/platform/backend.h"
#include "ui/platform/colour.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/menu_bar.h"
#include "ui/widgets/mouse_calls.h"

namespace shell {

namespace {

constexpr int kExitItem = 10;
constexpr int kWipScheduleItem = 5;
constexpr int kBidHistoryItem = 6;

// The other sessions' saves as far as the wait points have taken them, and
// as far as the status lines show them (which are on the screen while the
// bar waits).
std::uint64_t g_saves_taken = 0;
bool g_bar_waits = false;
std::uint64_t g_saves_shown = 0;

// At every wait point: what the job book has told is taken (a wait wakes on
// it), and shown where the status lines are up; true when news came.
bool follow_other_sessions() {
    const std::uint64_t saves = data::others_saves();
    const bool news = saves != g_saves_taken;
    g_saves_taken = saves;
    if (g_bar_waits && saves != g_saves_shown) {
        g_saves_shown = saves;
        paint_status_lines();
    }
    return news;
}

}  // namespace

void set_enabled_flags(widgets::MenuTables& t, const widgets::MenuTables& defined) {
    bool records = data::record_counts.lines > 0;
    bool printer = data::printer_ready();
    for (int m = 1; m <= kMenuCount; ++m) {
        for (int i = 1; i <= t.counts[m]; ++i) {
            bool on = defined.enabled[m][i] != 0;
            if (!(m == kFileMenu && i == kExitItem)) on = on && find_command(m, i) != nullptr;
            if (m == kFileMenu && i == 3) on = on && records;
            if (m == kJobsMenu && i == 2) on = on && records;
            // The WIP schedule and the Bid History chart need no printer: the
            // screen and a file take them as they are.
            if (m == kReportsMenu)
                on = on && records && (printer || i == kWipScheduleItem || i == kBidHistoryItem);
            t.enabled[m][i] = on ? 1 : 0;
        }
    }
}

void main_loop(MenuState& s) {
    const widgets::MenuTables defined = s.tables;
    platform::set_wake_source({.descriptor = data::job_book_news_descriptor, .on_wake = follow_other_sessions});
    for (;;) {
        paint_title_line();
        g_saves_shown = data::others_saves();
        paint_status_lines();
        set_enabled_flags(s.tables, defined);
        widgets::mouse_show(platform::mouse_present);
        g_bar_waits = true;
        const widgets::MenuChoice choice = widgets::run_menu_bar({.line = s.bar,
                                                                  .row = 2,
                                                                  .column = 1,
                                                                  .normal_attr = platform::colour_table[2][4],
                                                                  .hot_attr = platform::colour_table[2][5],
                                                                  .selected_attr = s.selected_attr,
                                                                  .disabled_attr = s.disabled_attr,
                                                                  .mouse = platform::mouse_present,
                                                                  .close_on_leaving = true,
                                                                  .start_menu = s.menu,
                                                                  .shadow = widgets::Shadow::kBelowRight,
                                                                  .beep = true,
                                                                  .flash_choice = true},
                                                                 s.tables);
        g_bar_waits = false;
        s.menu = choice.menu;
        s.item = choice.item;
        widgets::mouse_hide(platform::mouse_present);
        if (s.menu == kFileMenu && s.item == kExitItem) {
            platform::set_wake_source({});
            return;
        }
        if (s.item > 0) dispatch(s.menu, s.item);
    }
}

}  // namespace shell
