#pragma once
// The entries of the colour table the job screens use.
namespace jobs {

int window_attr();     // frame, rules and list lines
int heading_attr();    // column headings
int highlight_attr();  // the current line of the list
// Foreground and background of the field inputs (shown reversed while typed).
int field_foreground();
int field_background();

}  // namespace jobs
