#include "data/config_record.h"

#include <algorithm>

#include "data/record_bytes.h"

namespace data {

// The last field ends where the record does.
static_assert(225 + 93 == kConfigRecordSize);

namespace {

void put_slot(std::string& r, std::size_t at, std::size_t file_at, const FontSlot& s) {
    put_i16(r, at, s.record);
    put_i16(r, at + 2, s.size);
    put_text(r, file_at, 30, s.soft_file);
}

FontSlot get_slot(std::string_view r, std::size_t at, std::size_t file_at) {
    return FontSlot{get_i16(r, at), get_i16(r, at + 2), get_text(r, file_at, 30)};
}

}  // namespace

std::string encode_config(const ConfigRecord& c) {
    std::string r(kConfigRecordSize, '\0');
    put_i16(r, 0, c.first_month);
    put_i16(r, 2, c.printer);
    put_i16(r, 4, c.port);
    put_slot(r, 6, 10, c.report_font);
    put_slot(r, 40, 44, c.wide_font);
    put_text(r, 74, 30, c.soft_font_dir);
    put_text(r, 104, 68, c.reserved, '\0');
    put_i16(r, 172, c.backup_method);
    put_i16(r, 174, c.country);
    put_i16(r, 176, c.fiscal_offset);
    put_text(r, 178, 1, c.job_letter);
    put_slot(r, 179, 183, c.title_font);
    put_text(r, 213, 6, c.printer_id, '\0');
    put_i16(r, 219, c.error_sound);
    put_i16(r, 221, c.directory_display);
    put_i16(r, 223, c.lines_per_page);
    put_text(r, 225, 93, c.unused, '\0');
    return r;
}

ConfigRecord decode_config(std::string_view bytes) {
    std::string r = encode_config(ConfigRecord{});
    r.replace(0, std::min(bytes.size(), r.size()), bytes.substr(0, r.size()));
    ConfigRecord c;
    c.first_month = get_i16(r, 0);
    c.printer = get_i16(r, 2);
    c.port = get_i16(r, 4);
    c.report_font = get_slot(r, 6, 10);
    c.wide_font = get_slot(r, 40, 44);
    c.soft_font_dir = get_text(r, 74, 30);
    c.reserved = get_text(r, 104, 68);
    c.backup_method = get_i16(r, 172);
    c.country = get_i16(r, 174);
    c.fiscal_offset = get_i16(r, 176);
    c.job_letter = get_text(r, 178, 1);
    c.title_font = get_slot(r, 179, 183);
    c.printer_id = get_text(r, 213, 6);
    c.error_sound = get_i16(r, 219);
    c.directory_display = get_i16(r, 221);
    c.lines_per_page = get_i16(r, 223);
    c.unused = get_text(r, 225, 93);
    return c;
}

}  // namespace data
