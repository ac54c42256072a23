/*
 * Prints a configuration file or a printer file as readable text, chosen by the file's name and
 * not by its contents. dump_bytes drops the directory, compares the name without regard to case
 * and hands the bytes to one of two writers, which decode them and stream labelled lines. Text
 * fields pass through quoted, so control bytes stored in a file reach the output only as escapes.
 * An unknown name writes nothing to the stream, fills in error and returns false.
 */
#include "core/job_files_dump.h"

#include <cstdio>

#include "core/config_bytes.h"
#include "core/config_printer.h"
#include "core/config_record.h"
#include "ui/platform/cp437.h"

namespace core {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only the letters a to z, whatever the locale: 'c' (99) becomes 'C' (67).
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) {
            return false;
        }
    }
    return true;
}

// Text shown in quotes as UTF-8; control characters and NUL bytes escaped.
std::string quoted(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0x82 would be negative and pass the test for below
        // 32, so an accented letter would come out as an escape.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += platform::to_utf8(std::string_view(&c, 1));
        }
    }
    return out + "\"";
}

void dump_config(const std::string& bytes, std::ostream& out) {
    out << "Config.KTB: " << bytes.size() << " bytes (a record is " << config_record_size << ")\n";
    const ConfigRecord c = decode_config(bytes);
    // The numbers at and file_at are only printed: they are the places of the font record and of
    // the soft-font file name in the configuration record. The values come from decode_config, so
    // a change of layout there has to be repeated in these labels.
    const auto slot = [&](const char* name, int at, int file_at, const FontSlot& s) {
        out << "  " << at << "  " << name << " font record " << s.record << ", size " << s.size << "; " << file_at
            << "  soft-font file " << quoted(s.soft_file) << "\n";
    };
    out << "  0  first month of the fiscal year " << c.first_month << "\n"
        << "  2  printer record " << c.printer << "\n"
        << "  4  printer port " << c.port << "\n";
    slot("80-column", 6, 10, c.report_font);
    slot("wide", 40, 44, c.wide_font);
    out << "  74  soft-font directory " << quoted(c.soft_font_dir) << "\n"
        << "  172  back-up method " << c.backup_method << "\n"
        << "  174  country " << c.country << "\n"
        << "  176  fiscal-year offset " << c.fiscal_offset << "\n"
        << "  178  default job letter " << quoted(c.job_letter) << "\n";
    slot("title", 179, 183, c.title_font);
    out << "  213  printer identifier " << quoted(c.printer_id) << "\n"
        << "  219  error sound " << c.error_sound << "\n"
        << "  221  directory display " << c.directory_display << "\n"
        << "  223  lines per page " << c.lines_per_page << "\n";
}

void dump_printers(const std::string& bytes, std::ostream& out) {
    const auto records = printer_records(bytes);
    out << "PRINTER.DAT: " << records.size() << " records of " << printer_record_size << " bytes";
    if (bytes.size() % printer_record_size != 0) {
        out << ", and " << bytes.size() % printer_record_size << " bytes of a part record at the end";
    }
    out << "\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& r = records[i];
        out << "  " << i + 1 << "  ";
        // The first byte tells the kind: '.' or '>' opens a printer record, and anything else is
        // shown as a font record. The fields are cut at fixed places, for example the name at 1 to
        // 29, the identifier at 30 to 35 and the init string at 36 to 50. substr throws when a
        // start lies past the end, so records must have their full length.
        if (r[0] == '.' || r[0] == '>') {
            out << (r[0] == '.' ? "dot-matrix printer " : "laser printer ") << quoted(r.substr(1, 29)) << " id "
                << quoted(r.substr(30, 6)) << " init " << quoted(r.substr(36, 15)) << " underline "
                << quoted(r.substr(51, 3)) << "/" << quoted(r.substr(54, 3)) << " emphasis "
                << quoted(r.substr(57, 2)) << "/" << quoted(r.substr(59, 2)) << " width " << get_i16(r, 61)
                << " subtitle " << quoted(r.substr(76, 3)) << "/" << quoted(r.substr(79, 3)) << "\n";
        } else {
            out << "font of " << quoted(r.substr(0, 6)) << " " << quoted(r.substr(6, 35)) << " pitch "
                << get_i16(r, 41) << " select " << quoted(r.substr(49, 16)) << "\n";
        }
    }
}

}  // namespace

bool dump_bytes(std::string_view file_name, const std::string& bytes, std::ostream& out, std::string& error) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept. "C:\LW\Config.KTB" gives "Config.KTB".
    const std::string_view base = file_name.substr(file_name.find_last_of("/\\") + 1);
    if (same_name(base, "Config.KTB")) {
        dump_config(bytes, out);
        return true;
    }
    if (same_name(base, "PRINTER.DAT")) {
        dump_printers(bytes, out);
        return true;
    }
    error = std::string(file_name) + ": not a file this tool knows";
    return false;
}

}  // namespace core
