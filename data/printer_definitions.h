#pragma once
// The printer and font definitions of PRINTER.DAT: 108-byte records numbered
// from 1, no header. A printer record starts with its kind marker (">" laser,
// "." dot matrix); a font record starts with the 6-character identifier of
// its printer and follows that printer's record.
//
// Printer record                          Font record
//   off width field                         off width field
//     0   1   kind marker                     0   6   printer identifier
//     1  29   name, blank-padded              6  35   font name
//    30   6   identifier                     41   2   pitch (cpi; -1 chosen by the user;
//    36  15   initialisation codes                     laser: non-zero = scalable)
//    51   3   underline on                   43   4   HMI, single precision, 1/120 inch
//    54   3   underline off                  47   2   not used (zeros)
//    57   2   emphasis on                    49  16   font selection codes
//    59   2   emphasis off                   65  43   not used (zeros)
//    61   2   carriage width, inches
//    63  13   not used (zeros)
//    76   3   subtitle on
//    79   3   subtitle off
//    82  26   not used (zeros)
//
// Integers are 16-bit signed little-endian. Control strings are raw CP437
// bytes padded with blanks; they are sent trimmed (base::trim_field).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace data {

inline constexpr std::size_t kPrinterRecordSize = 108;

enum class PrinterType { kLaser, kDotMatrix };

inline constexpr char kLaserMarker = '>';
inline constexpr char kDotMatrixMarker = '.';

// Text fields hold exactly their width in bytes once decoded, so a record
// decoded and encoded again is unchanged apart from its unused bytes. A
// default-constructed definition has empty control strings: nothing is sent.
struct PrinterDefinition {
    PrinterType type = PrinterType::kDotMatrix;
    std::string name{};           // 29
    std::string id{};             // 6
    std::string init_codes{};     // 15
    std::string underline_on{};   // 3
    std::string underline_off{};  // 3
    std::string emphasis_on{};    // 2
    std::string emphasis_off{};   // 2
    std::int16_t carriage_width = 0;
    std::string subtitle_on{};   // 3
    std::string subtitle_off{};  // 3

    bool operator==(const PrinterDefinition&) const = default;
};

struct FontDefinition {
    std::string printer_id{};  // 6
    std::string name{};        // 35
    std::int16_t pitch = 0;
    float hmi = 0.0F;
    std::string select_codes{};  // 16

    bool operator==(const FontDefinition&) const = default;
};

// The field widths, for the source table of PRINTER.DAT and its checks.
inline constexpr std::size_t kPrinterNameWidth = 29;
inline constexpr std::size_t kPrinterIdWidth = 6;
inline constexpr std::size_t kInitCodesWidth = 15;
inline constexpr std::size_t kUnderlineWidth = 3;
inline constexpr std::size_t kEmphasisWidth = 2;
inline constexpr std::size_t kSubtitleWidth = 3;
inline constexpr std::size_t kFontNameWidth = 35;
inline constexpr std::size_t kSelectCodesWidth = 16;

// The kind is told by the first byte alone; any other record is a font.
bool is_printer_record(std::string_view record);

// The record bytes; shorter text is padded with blanks, longer is cut, and
// the unused bytes are zeros.
std::string encode_printer(const PrinterDefinition& p);
std::string encode_font(const FontDefinition& f);
// record is kPrinterRecordSize bytes.
PrinterDefinition decode_printer(std::string_view record);
FontDefinition decode_font(std::string_view record);

// Splits a PRINTER.DAT image into its records; a part record at the end is
// not a record.
std::vector<std::string> printer_records(const std::string& file_bytes);

// Characters per inch of a font: its pitch when above 0; the pitch chosen for
// the slot when the pitch is -1; else 120 \ HMI, BASIC's integer division of
// the HMI rounded to a whole number (7.2 gives 17), when that is above 0;
// else 0, no pitch.
int effective_pitch(const FontDefinition& f, int chosen_size);

}  // namespace data
