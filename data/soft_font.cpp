/*
 * Gets a soft font's name and height from the start of its file. read_soft_font_info reads at most
 * the bytes the name can reach, closes the file and hands them to soft_font_info, which checks the
 * length before it looks at fixed positions. Failures come back as text in error with ok left
 * false.
 */
#include "data/soft_font.h"

#include <algorithm>
#include <cstdint>

#include "base/text.h"
#include "os/file_services.h"

namespace data {

namespace {

// Positions of the header, counted from 1 as the file format describes them.
constexpr std::size_t kHeightAt = 26;
constexpr std::size_t kNameSearchFrom = 51;
constexpr std::size_t kNameSearchTo = 60;
constexpr std::size_t kNameLength = 17;
// The last byte read: the name from the 60th byte on.
constexpr std::size_t kMostBytesRead = kNameSearchTo + kNameLength - 1;

// Takes positions from 1, so position 0 or one past the size is out of bounds; callers rely on the
// header length check.
unsigned char byte_at(std::string_view bytes, std::size_t position) {
    return static_cast<unsigned char>(bytes[position - 1]);
}

// quarter_dots x 0.06 points, the half to the even neighbour, in whole numbers.
int points_of(int quarter_dots) {
    // 225 quarter-dots give 1350 hundredths, 13 and a half points, which go to 14; 175 give 10 and
    // a half, which go to 10.
    const int hundredths = quarter_dots * 6;
    int points = hundredths / 100;
    const int rest = hundredths % 100;
    if (rest > 50 || (rest == 50 && points % 2 == 1)) {
        ++points;
    }
    return points;
}

SoftFontInfo failure(std::string error) {
    SoftFontInfo out;
    out.error = std::move(error);
    return out;
}

}  // namespace

SoftFontInfo soft_font_info(std::string_view file_name, std::string_view bytes) {
    if (bytes.size() < kSoftFontHeaderBytes) {
        return failure(std::string(file_name) + " is not a soft font: it holds " +
                       std::to_string(bytes.size()) + " bytes, fewer than the " +
                       std::to_string(kSoftFontHeaderBytes) + " of a font header.");
    }
    SoftFontInfo out;
    std::size_t height_at = kHeightAt;
    if (byte_at(bytes, height_at) > 7) {
        --height_at;
    }
    const unsigned char high = byte_at(bytes, height_at);
    if (high < 7) {
        out.points = points_of(256 * high + byte_at(bytes, height_at + 1));
    }
    std::size_t name_at = kNameSearchFrom;
    // Stops at the 60th byte whatever it holds, which the 67 bytes required above always cover.
    while (byte_at(bytes, name_at) < '!' && name_at < kNameSearchTo) {
        ++name_at;
    }
    // The name is cut short where the bytes end: from position 60 of 67 bytes only 8 are left.
    const std::string_view name = bytes.substr(name_at - 1, kNameLength);
    out.name = name[0] == '\0' ? std::string(file_name) : base::trim_field(name);
    out.ok = true;
    return out;
}

SoftFontInfo read_soft_font_info(std::string_view name) {
    // With no separator the search gives npos, and adding 1 wraps to 0, so the whole name is kept.
    const std::string_view file_name = name.substr(name.find_last_of("\\:/") + 1);
    int fd = -1;
    std::uint64_t size = 0;
    if (const base::Status rc = os::open_file(name, 0, fd, size); rc != base::Status::kOk) {
        return failure(std::string(file_name) + " could not be opened (DOS error " + base::to_string(rc) +
                       ").");
    }
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, kMostBytesRead)), '\0');
    const base::Status rc =
        bytes.empty() ? base::Status::kOk : os::read_at(fd, 0, bytes.data(), bytes.size());
    // The file was only read: a failed close loses nothing.
    base::ignore_status(os::close_file(fd));
    // Checked only after the close, so a failed read does not leave the file open. An empty file
    // passes here and is refused by soft_font_info for its length.
    if (rc != base::Status::kOk) {
        return failure(std::string(file_name) + " could not be read (DOS error " + base::to_string(rc) +
                       ").");
    }
    return soft_font_info(file_name, bytes);
}

}  // namespace data
