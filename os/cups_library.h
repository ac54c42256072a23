#pragma once
// libcups, loaded the first time a report or a status goes to a CUPS queue:
// a run that never prints to a queue does not load it, nor the twenty-odd
// libraries it brings, so the programs start on the C and C++ libraries
// alone. Only the printer port (os/printer_port.cpp) uses it.
#include <cups/cups.h>

#include <string>

namespace os {

// The calls the printer port makes, with libcups's own types.
struct CupsLibrary {
    decltype(&::cupsAddOption) add_option = nullptr;
    decltype(&::cupsCancelJob2) cancel_job = nullptr;
    decltype(&::cupsCreateJob) create_job = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::cupsFinishDocument) finish_document = nullptr;
    decltype(&::cupsFreeDests) free_dests = nullptr;
    decltype(&::cupsFreeOptions) free_options = nullptr;
    decltype(&::cupsGetNamedDest) get_named_dest = nullptr;
    decltype(&::cupsGetOption) get_option = nullptr;
    decltype(&::cupsLastErrorString) last_error_string = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::cupsSetServer) set_server = nullptr;
    decltype(&::cupsStartDocument) start_document = nullptr;
    decltype(&::cupsWriteRequestData) write_request_data = nullptr;
    decltype(&::httpClose) http_close = nullptr;
    decltype(&::httpConnect2) http_connect = nullptr;
    decltype(&::ippPort) ipp_port = nullptr;
};

// The name the library is loaded by (the libcups2 package's).
inline constexpr const char* kCupsLibraryName = "libcups.so.2";

// libcups, loaded once; nullptr when it cannot be, with why in `error`
// (for the user, as a port status's reason: the library missing, or a call
// missing from it).
const CupsLibrary* cups_library(std::string& error);

}  // namespace os
