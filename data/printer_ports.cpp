/*
 * Sorts report device names into screen, printer port and disk file, and asks for a port's state
 * through the settings. device_kind relies on device_port, whose 0 means no port, so a name that
 * matches neither form counts as a disk file.
 */
#include "data/printer_ports.h"

#include <string>

#include "data/settings.h"

namespace data {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

}  // namespace

int device_port(std::string_view device_name) {
    // One colon at the end is dropped, so "lpt2:" and "LPT2" both give 2.
    if (!device_name.empty() && device_name.back() == ':') {
        device_name.remove_suffix(1);
    }
    for (int port = 1; port <= kPrinterPorts; ++port) {
        if (same_text(device_name, "LPT" + std::to_string(port))) {
            return port;
        }
    }
    return 0;
}

DeviceKind device_kind(std::string_view device_name) {
    if (same_text(device_name, kScreenDevice)) {
        return DeviceKind::kScreen;
    }
    return device_port(device_name) != 0 ? DeviceKind::kPrinter : DeviceKind::kDiskFile;
}

std::string port_device_name(int port) { return "LPT" + std::to_string(port) + ":"; }

os::PortStatus port_status(int port) {
    // The range is checked before port - 1 becomes an index into lpt.
    if (port < 1 || port > kPrinterPorts) {
        return {false, "there is no printer port LPT" + std::to_string(port) + ":"};
    }
    return os::printer_status(settings().lpt[static_cast<std::size_t>(port) - 1]);
}

}  // namespace data
