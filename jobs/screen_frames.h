#pragma once
// The windows of the two job screens: frame, title, headings and the rule
// under them.
namespace jobs {

void draw_general_window();
void draw_costs_window();

}  // namespace jobs
