/*
 * Wraps the dynamic loader and turns a failed load into a message for the user.
 */
#include "os/shared_library.h"

#include <dlfcn.h>

namespace os {

void* load_shared_library(const char* name, const std::string& label, std::string& error) {
    // RTLD_NOW resolves the library's functions here, so a missing one fails the load, not a later
    // call.
    void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        error = label + " cannot be loaded (" + (why != nullptr ? why : "not found") + ")";
    }
    return handle;
}

void unload_shared_library(void* handle) { ::dlclose(handle); }

void* shared_library_symbol(void* handle, const char* name) { return ::dlsym(handle, name); }

}  // namespace os
