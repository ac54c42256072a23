#pragma once
// The choice of where a report goes (OUTDEVS): the screen, the printer or a
// disk file.
#include <string>

namespace reports {

// The pop-up list "Select Output Device" of "Screen", "Printer" and "Disk
// file". Returns the device name for the report channel: "SCRN:"; "LPT" +
// the configured port + ":" once the printer is ready (after Stop in the
// "Attention" box the list comes back); or the file name typed (an existing
// file only after Yes to erasing it). "" when the user backed out.
std::string choose_output_device();

}  // namespace reports
