#pragma once
// What the WIP schedule's PDF carries beside its columns: for each job and
// each total, a bar of its percent complete with the figure, and a mark for
// over billing (red, "over") or under billing (blue, "under"); the band's
// heading over them on every page.
#include <string>

#include "reporting/report_channel.h"
#include "reporting/wip_figures.h"

namespace reporting {

// The band's width, in points.
inline constexpr double kWipBandWidth = 150;

// On a PDF channel: landscape pages with the band beside the columns, and
// the marks drawn in it. Nothing on any other channel.
void use_wip_band(ReportChannel& channel);

// The marks of a row (send_pdf_mark): its figures, and the band's heading.
std::string wip_row_mark(const WipFigures& figures);
std::string wip_heading_mark();

}  // namespace reporting
