#pragma once
// The choice of where a report goes (OUTDEVS): the screen, the printer, a
// disk file or a PDF file.
#include <string>
#include <string_view>

#include "reporting/report_channel.h"

namespace reports {

struct OutputChoice {
    std::string device_name{};  // "" when the user backed out
    reporting::ReportForm form = reporting::ReportForm::kPrinted;
};

struct DeviceMenu {
    std::string_view report_name{};    // the PDF file's proposed name comes from it
    bool screen_and_disk_file = true;  // false: the printer and a PDF file only (the Work report)
};

// The pop-up list "Select Output Device" of "Screen", "Printer", "Disk
// file" and "PDF file". Returns the device name for the report channel:
// "SCRN:"; "LPT" + the configured port + ":" once the printer is ready
// (after Stop in the "Attention" box the list comes back); or the file name
// typed (an existing file only after Yes to erasing it), for a PDF file with
// the PDF form, the report's name with ".PDF" proposed.
OutputChoice choose_output_device(const DeviceMenu& menu = {});

// The proposed name of a report's PDF file: the first eight letters and
// digits of its name, in capitals, and ".PDF" ("JOBSTATU.PDF").
std::string pdf_file_name(std::string_view report_name);

}  // namespace reports
