// make_printer_dat: the build step that turns the readable printer table
// (share/source/printers.txt) into PRINTER.DAT.
//   make_printer_dat TABLE OUTPUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "tools/printer_table.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_printer_dat TABLE OUTPUT\n";
        return 2;
    }
    const std::string table_path = argv[1];
    const std::string output = argv[2];
    std::ifstream in(table_path, std::ios::binary);
    if (!in) {
        std::cerr << table_path << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const tools::PrinterTable table = tools::read_printer_table(text.str());
    for (const std::string& e : table.errors) {
        std::cerr << table_path << ": " << e << "\n";
    }
    if (!table.errors.empty()) {
        return 1;
    }
    // Written beside the target and renamed over it, so a failed build
    // never leaves a part file behind as PRINTER.DAT.
    const std::string part = output + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        for (const std::string& r : table.records) out << r;
        out.close();
        if (!out) {
            std::cerr << part << ": cannot be written\n";
            std::remove(part.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, output, ec);
    if (ec) {
        std::cerr << output << ": " << ec.message() << "\n";
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
