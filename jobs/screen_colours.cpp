#include "jobs/screen_colours.h"

#include "ui/platform/shared_state.h"

namespace jobs {

using platform::colour_table;

int window_attr() { return colour_table[0][4]; }
int heading_attr() { return colour_table[0][5]; }
int highlight_attr() { return colour_table[2][4]; }
int field_foreground() { return colour_table[0][2]; }  // below 8: the reversed field never blinks
int field_background() { return colour_table[0][3]; }

}  // namespace jobs
