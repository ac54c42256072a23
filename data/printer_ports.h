#pragma once
// The printer ports as the settings map them (PTRSTATUS), and the device
// names of the report channel: "SCRN:", "LPT1:" to "LPT3:", or a DOS file name.
#include <string>
#include <string_view>

#include "os/printer_port.h"

namespace data {

inline constexpr std::string_view kScreenDevice = "SCRN:";
inline constexpr int kPrinterPorts = 3;

enum class DeviceKind { kScreen, kPrinter, kDiskFile };

// "SCRN:" is the screen; "LPT1" to "LPT3", with or without the colon, are
// the printer ports; any other name (in any case) is a disk file, so a file
// called LPTLIST.TXT is a file, as DOS itself would make it.
DeviceKind device_kind(std::string_view device_name);

// The port number (1 to 3) of a printer device name; 0 for any other.
int device_port(std::string_view device_name);

// The device name of a port: "LPT" + the number + ":".
std::string port_device_name(int port);

// Whether the printer on LPT port `port` (1 to 3) is ready, through its
// destination in the settings; a port outside 1 to 3, or one mapped to
// none, never is.
os::PortStatus port_status(int port);

}  // namespace data
