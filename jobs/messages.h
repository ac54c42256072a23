#pragma once
// The boxes the job screens show.
#include <string>

#include "base/status.h"
#include "ui/widgets/message_box.h"

namespace jobs {

// A message box answered with the program's mouse flag (the box's own flag
// is not used): true for its first button.
bool message_box(widgets::MessageBox box, const std::string& text);

// The status letters, as shown when a wrong one is typed.
std::string status_help_text();

// A failed operation on the job files: a positive status is shown as
// "File error <n> occured in JobEdit" and the caller goes on; a fatal one
// (base::is_fatal) goes to the error screen under the routine's name and the program ends.
// A job book that cannot be reached (kNotReady: the database server gone)
// is told in the store's words, "The database cannot be reached: ...".
void report_file_error(base::Status status, const std::string& routine);

// A change the job files refused: for a full disk (a short transfer while
// writing, which the record operations undo) or a job book that cannot be
// reached (kNotReady: nothing written, or after a COMMIT whose answer was
// lost not known, which the store's words say) a box says so and true is returned,
// so that the caller keeps what the user typed for a second try once there
// is room or the server is back; any other failure goes to
// report_file_error and false is returned.
bool report_change_failure(base::Status status, const std::string& routine);

// The 150 Hz tone for 2 clock ticks: Find with no job on file.
void no_jobs_tone();

}  // namespace jobs
