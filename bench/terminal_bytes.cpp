// Bytes the terminal writer sends: a full repaint of the main screen with the
// File menu open, and one highlight move in that menu. The move must cost
// under 5 % of the repaint.
#include <benchmark/benchmark.h>

#include "shell/desktop.h"
#include "shell/menus.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/terminal/writer.h"
#include "ui/platform/video.h"
#include "ui/widgets/menu_bar.h"

namespace {

namespace hl = platform::headless;
using platform::terminal::Caps;
using platform::terminal::WriterState;

// The main screen with File open and item `downs + 1` highlighted.
platform::Screen file_menu_screen(int downs) {
    // The reset comes first so that nothing from an earlier call is left on the headless screen,
    // and the colour table is filled before the menu call below reads its entries.
    hl::reset();
    platform::mouse_present = -1;
    platform::fill_colour_table(platform::colour_table);
    shell::paint_title_line();
    shell::paint_status_lines();
    widgets::MenuTables t;
    shell::read_menu_definitions(t);
    // The keys are queued before the menu runs, since it takes its input from them: one move down
    // queues f, Down, Enter. Enter ends the run, and close_on_leaving is false so that the open
    // menu is still there when the screen is taken.
    hl::push_keys("f");
    for (int i = 0; i < downs; ++i) hl::push_key(platform::kDown);
    hl::push_key(platform::kEnter);
    widgets::run_menu_bar({.line = shell::menu_bar_line(),
                           .row = 2,
                           .column = 1,
                           .normal_attr = platform::colour_table[2][4],
                           .hot_attr = platform::colour_table[2][5],
                           .selected_attr = 7,
                           .disabled_attr = 0x78,
                           .mouse = -1,
                           .close_on_leaving = false,
                           .start_menu = 1,
                           .shadow = widgets::Shadow::kBelowRight,
                           .beep = true,
                           .flash_choice = false},
                          t);
    return platform::video();
}

using platform::terminal::ColourMode;

// A terminal of colour mode range(0).
Caps terminal(const benchmark::State& state) {
    // Only the colour mode is set; the other capabilities keep their defaults in every run.
    Caps caps;
    caps.colours = static_cast<ColourMode>(state.range(0));
    return caps;
}

void colour_modes(benchmark::internal::Benchmark* b) {
    // Each mode travels as an integer argument, which terminal() casts back.
    for (ColourMode m : {ColourMode::kDirect, ColourMode::kCube, ColourMode::kSixteen, ColourMode::kEight,
                         ColourMode::kMonochrome})
        b->Arg(static_cast<int>(m));
}

std::size_t full_bytes(const platform::Screen& s, const Caps& caps) {
    // A new writer state has no earlier screen to compare with, so the whole screen is sent.
    WriterState w;
    return platform::terminal::render(w, s, platform::Cursor{1, 1, false, false}, caps).size();
}

void BM_FullRepaint(benchmark::State& state) {
    platform::Screen s = file_menu_screen(0);
    Caps caps = terminal(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = full_bytes(s, caps);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_HighlightMove(benchmark::State& state) {
    platform::Screen a = file_menu_screen(0);
    platform::Screen b = file_menu_screen(1);
    Caps caps = terminal(state);
    WriterState w;
    platform::Cursor cur{1, 1, false, false};
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Untimed: a new state is brought to screen a, so the timed render sends just the step
        // from a to b. Every pass therefore starts alike and gives the same byte count.
        state.PauseTiming();
        w = WriterState{};
        platform::terminal::render(w, a, cur, caps);
        state.ResumeTiming();
        bytes = platform::terminal::render(w, b, cur, caps).size();
        benchmark::DoNotOptimize(bytes);
    }
    std::size_t full = full_bytes(a, caps);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["percent_of_full"] = 100.0 * static_cast<double>(bytes) / static_cast<double>(full);
    // The 5 % limit in whole numbers: with a repaint of 4000 bytes, 199 passes (3980) and 200
    // fails (4000).
    if (bytes * 20 >= full) state.SkipWithError("a highlight move costs 5 % or more of a full repaint");
}

}  // namespace

BENCHMARK(BM_FullRepaint)->Apply(colour_modes);
BENCHMARK(BM_HighlightMove)->Apply(colour_modes);
BENCHMARK_MAIN();
