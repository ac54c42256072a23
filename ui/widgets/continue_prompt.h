#pragma once

namespace widgets {

// The Enter/Esc prompt (CONTCAN): flashes in the bottom right corner until
// one of the two keys is pressed; true for Enter (continue), false for Esc
// (cancel). Every other key is ignored.
bool continue_or_cancel();

}  // namespace widgets
