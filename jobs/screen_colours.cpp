#include "jobs/screen_colours.h"

#include "ui/platform/shared_state.h"

namespace jobs {

using platform::ClrTab;

int window_attr() { return ClrTab[0][4]; }
int heading_attr() { return ClrTab[0][5]; }
int highlight_attr() { return ClrTab[2][4]; }
int field_foreground() { return ClrTab[0][2]; }  // below 8: the reversed field never blinks
int field_background() { return ClrTab[0][3]; }

}  // namespace jobs
