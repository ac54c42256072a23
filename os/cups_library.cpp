#include "os/cups_library.h"

#include <dlfcn.h>

#include <cstring>

namespace os {

namespace {

struct Loaded {
    CupsLibrary calls;
    std::string error;  // empty when every call was found
};

// A function's address from the library; a data pointer as dlsym gives it,
// copied bit for bit into the function pointer.
template <typename Function>
bool find(void* handle, const char* name, Function& out, std::string& error) {
    void* address = ::dlsym(handle, name);
    if (address == nullptr) {
        error = "the CUPS library " + std::string(kCupsLibraryName) + " lacks " + name;
        return false;
    }
    static_assert(sizeof out == sizeof address);
    std::memcpy(&out, &address, sizeof out);
    return true;
}

Loaded load() {
    Loaded out;
    // Kept loaded for the rest of the run: its state (the server, the last
    // error) lives in it.
    void* handle = ::dlopen(kCupsLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        out.error = "the CUPS library " + std::string(kCupsLibraryName) + " cannot be loaded (" +
                    (why != nullptr ? why : "not found") + ")";
        return out;
    }
    CupsLibrary& c = out.calls;
    std::string& e = out.error;
    const bool all =
        find(handle, "cupsAddOption", c.add_option, e) && find(handle, "cupsCancelJob2", c.cancel_job, e) &&
        find(handle, "cupsCreateJob", c.create_job, e) && find(handle, "cupsEncryption", c.encryption, e) &&
        find(handle, "cupsFinishDocument", c.finish_document, e) &&
        find(handle, "cupsFreeDests", c.free_dests, e) &&
        find(handle, "cupsFreeOptions", c.free_options, e) &&
        find(handle, "cupsGetNamedDest", c.get_named_dest, e) &&
        find(handle, "cupsGetOption", c.get_option, e) &&
        find(handle, "cupsLastErrorString", c.last_error_string, e) &&
        find(handle, "cupsServer", c.server, e) && find(handle, "cupsSetServer", c.set_server, e) &&
        find(handle, "cupsStartDocument", c.start_document, e) &&
        find(handle, "cupsWriteRequestData", c.write_request_data, e) &&
        find(handle, "httpClose", c.http_close, e) && find(handle, "httpConnect2", c.http_connect, e) &&
        find(handle, "ippPort", c.ipp_port, e);
    if (!all) {
        ::dlclose(handle);
    }
    return out;
}

}  // namespace

const CupsLibrary* cups_library(std::string& error) {
    static const Loaded loaded = load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

}  // namespace os
