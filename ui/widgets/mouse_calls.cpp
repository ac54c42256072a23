#include "ui/widgets/mouse_calls.h"

#include <initializer_list>

#include "ui/platform/backend.h"
#include "ui/platform/mouse.h"

namespace ui {

namespace {

constexpr int kPixelsPerCell = 8;

int row_of(std::int16_t y) { return y / kPixelsPerCell + 1; }
int col_of(std::int16_t x) { return x / kPixelsPerCell + 1; }

void call(std::int16_t function, std::int16_t present) {
    std::int16_t ax = function, bx = 0, cx = 0, dx = 0;
    platform::MOUSE(ax, bx, cx, dx, present);
}

}  // namespace

std::int16_t mouse_reset() {
    std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    platform::MOUSE(ax, bx, cx, dx, -1);
    return ax == -1 ? -1 : 0;
}

void mouse_show(std::int16_t present) { call(1, present); }

void mouse_hide(std::int16_t present) { call(2, present); }

MousePoint mouse_read(std::int16_t present) {
    std::int16_t ax = 3, bx = 0, cx = 0, dx = 0;
    platform::MOUSE(ax, bx, cx, dx, present);
    if (present == 0) return {};
    return {bx, row_of(dx), col_of(cx)};
}

void mouse_place(int row, int col, std::int16_t present) {
    std::int16_t ax = 4, bx = 0;
    std::int16_t cx = static_cast<std::int16_t>((col - 1) * kPixelsPerCell);
    std::int16_t dx = static_cast<std::int16_t>((row - 1) * kPixelsPerCell);
    platform::MOUSE(ax, bx, cx, dx, present);
}

int mouse_button_count(std::int16_t function, std::int16_t button, std::int16_t present, int& row, int& col) {
    std::int16_t ax = function, bx = button, cx = 0, dx = 0;
    platform::MOUSE(ax, bx, cx, dx, present);
    if (present == 0 || bx == 0) return 0;
    row = row_of(dx);
    col = col_of(cx);
    return bx;
}

void mouse_clear_counters(std::int16_t present) {
    int row = 0, col = 0;
    for (std::int16_t function : {std::int16_t{5}, std::int16_t{6}})
        for (std::int16_t button : {std::int16_t{0}, std::int16_t{1}}) mouse_button_count(function, button, present, row, col);
}

bool mouse_left_released(std::int16_t present, int& row, int& col) {
    return mouse_button_count(6, 0, present, row, col) > 0;
}

void mouse_wait_up(std::int16_t present) {
    while (mouse_read(present).buttons != 0) platform::idle(-1);
}

}  // namespace ui
