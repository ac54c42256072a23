#pragma once
// The name and height stored in a laser printer's soft-font file (FONTINFO),
// which the soft-font chooser shows beside each file name.
#include <string>
#include <string_view>

namespace data {

// The font header needs this many bytes of the file.
inline constexpr std::size_t kSoftFontHeaderBytes = 67;

struct SoftFontInfo {
    bool ok = false;
    std::string name{};   // the font's name, or the file name when the file holds none
    int points = 0;       // height in points, 0 when the file gives none
    std::string error{};  // why there is no name, for the user, when !ok
};

// From the file's first bytes. The height is the big-endian field of the
// font descriptor in quarter-dots at the 26th byte (the 25th when the 26th is
// above 7, the header then starting a byte earlier), times 0.06, halves to
// the even neighbour; a first height byte of 7 or more gives 0. The name is
// the 17 bytes from the first printable character among the 51st to 60th
// byte, trimmed; the file name when that is a zero byte.
SoftFontInfo soft_font_info(std::string_view file_name, std::string_view bytes);

// Reads the file at the DOS path `name` (its last component is the file
// name shown when the font has no name).
SoftFontInfo read_soft_font_info(std::string_view name);

}  // namespace data
