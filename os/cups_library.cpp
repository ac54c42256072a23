/*
 * Resolves the CUPS calls at run time into a table of function pointers. The first call to
 * cups_library runs load, which opens the library and looks up each entry by name. The outcome,
 * table or error text, stays in one static object that later calls answer from, so a failed load
 * is not tried again in the same run.
 */
#include "os/cups_library.h"

#include "os/shared_library.h"

namespace os {

namespace {

struct Loaded {
    CupsLibrary calls;
    std::string error;  // empty when every call was found
};

Loaded load() {
    Loaded out;
    const std::string label = "the CUPS library " + std::string(kCupsLibraryName);
    // Kept loaded for the rest of the run: its state (the server, the last
    // error) lives in it.
    void* handle = load_shared_library(kCupsLibraryName, label, out.error);
    if (handle == nullptr) return out;
    CupsLibrary& c = out.calls;
    std::string& e = out.error;
    const auto find = [&](const char* name, auto& call) { return find_call(handle, name, label, call, e); };
    // The && chain stops at the first call that is not found, leaving the pointers after it null.
    const bool all = find("cupsAddOption", c.add_option) && find("cupsCancelJob2", c.cancel_job) &&
                     find("cupsCreateJob", c.create_job) && find("cupsEncryption", c.encryption) &&
                     find("cupsFinishDocument", c.finish_document) && find("cupsFreeDests", c.free_dests) &&
                     find("cupsFreeOptions", c.free_options) && find("cupsGetNamedDest", c.get_named_dest) &&
                     find("cupsGetOption", c.get_option) &&
                     find("cupsLastErrorString", c.last_error_string) && find("cupsServer", c.server) &&
                     find("cupsSetServer", c.set_server) && find("cupsStartDocument", c.start_document) &&
                     find("cupsWriteRequestData", c.write_request_data) && find("httpClose", c.http_close) &&
                     find("httpConnect2", c.http_connect) && find("ippPort", c.ipp_port);
    // Pointers found before the miss would now dangle, so the table must not be used once error is
    // set.
    if (!all) unload_shared_library(handle);
    return out;
}

}  // namespace

const CupsLibrary* cups_library(std::string& error) {
    static const Loaded loaded = load();
    // The error text alone marks failure, so a failed load has to leave it non-empty; on success
    // the caller's string is left untouched.
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

}  // namespace os
