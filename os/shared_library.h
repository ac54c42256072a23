#pragma once
// A shared library loaded at run time by its name: a heavy one that only
// some work needs (libcups for a CUPS queue, libpq for a database server),
// so that a run without that work neither loads it nor what it brings.
#include <cstring>
#include <string>

namespace os {

// Loads it for the rest of the run; nullptr with why in error ("LABEL
// cannot be loaded (...)"). label names it for the user, as "the CUPS
// library libcups.so.2".
void* load_shared_library(const char* name, const std::string& label, std::string& error);
void unload_shared_library(void* handle);
void* shared_library_symbol(void* handle, const char* name);

// A call's address copied bit for bit into the function pointer (the
// loader gives a data pointer); false with why in error.
template <typename Function>
bool find_call(void* handle, const char* name, const std::string& label, Function& out, std::string& error) {
    void* address = shared_library_symbol(handle, name);
    if (address == nullptr) {
        error = label + " lacks " + name;
        return false;
    }
    static_assert(sizeof out == sizeof address);
    std::memcpy(&out, &address, sizeof out);
    return true;
}

}  // namespace os
