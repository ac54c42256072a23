#pragma once

namespace ui {

// Flashes an Enter/Esc prompt in the bottom right corner until one of the two
// keys is pressed: -1 for Esc, 0 for Enter. Every other key is ignored.
int CONTCAN();

}  // namespace ui
