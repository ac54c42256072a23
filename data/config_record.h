#pragma once
// The configuration record, record 1 of Config.KTB: 318 bytes, little-endian,
// 16-bit signed integers, no padding between fields.
//
//   off  width  field                                   new file
//     0    2    first month of the fiscal year 1-12     1
//     2    2    printer record in PRINTER.DAT, 0 none   0
//     4    2    printer port 1-3                        1
//     6    2    80-column font record, -1 soft, 0 none  0
//     8    2    80-column font size or pitch            0
//    10   30    80-column soft-font file                blanks
//    40    2    wide font record                        0
//    42    2    wide font size or pitch                 0
//    44   30    wide soft-font file                     blanks
//    74   30    soft-font directory                     zero bytes
//   104   68    reserved, kept as read                  zero bytes
//   172    2    back-up method 1-4                      1
//   174    2    country 1-5                             1
//   176    2    fiscal-year offset -1, 0, 1             0
//   178    1    default job letter                      "W"
//   179    2    title font record                       0
//   181    2    title font size or pitch                0
//   183   30    title soft-font file                    zero bytes
//   213    6    identifier of the chosen printer        zero bytes
//   219    2    error sound 0-3                         0
//   221    2    directory display -1, 0, 1              0
//   223    2    lines per page (0 read as 55)           0
//   225   93    not used, kept as read                  zero bytes
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace data {

inline constexpr std::size_t kConfigRecordSize = 318;
// Lines per page of a record that holds 0 (a new Config.KTB).
inline constexpr std::int16_t kLinesPerPageWhenUnset = 55;

struct FontSlot {
    std::int16_t record = 0;  // PRINTER.DAT record; -1 a soft-font file; 0 none
    std::int16_t size = 0;    // chosen point size or pitch
    std::string soft_file;    // 30 bytes

    bool operator==(const FontSlot&) const = default;
};

// Text fields hold exactly their width in bytes, so a record read and written
// back is unchanged byte for byte.
struct ConfigRecord {
    std::int16_t first_month = 1;
    std::int16_t printer = 0;
    std::int16_t port = 1;
    FontSlot report_font{0, 0, std::string(30, ' ')};
    FontSlot wide_font{0, 0, std::string(30, ' ')};
    std::string soft_font_dir = std::string(30, '\0');
    std::string reserved = std::string(68, '\0');
    std::int16_t backup_method = 1;
    std::int16_t country = 1;
    std::int16_t fiscal_offset = 0;
    std::string job_letter = "W";  // 1 byte
    FontSlot title_font{0, 0, std::string(30, '\0')};
    std::string printer_id = std::string(6, '\0');
    std::int16_t error_sound = 0;
    std::int16_t directory_display = 0;
    std::int16_t lines_per_page = 0;
    std::string unused = std::string(93, '\0');

    bool operator==(const ConfigRecord&) const = default;
};

std::string encode_config(const ConfigRecord& c);
// bytes may be shorter than a record: the missing bytes keep the defaults.
ConfigRecord decode_config(std::string_view bytes);

}  // namespace data
