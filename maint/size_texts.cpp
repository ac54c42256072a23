/*
 * Turns byte counts into the short texts of the transfer windows and works out how many disks a
 * back-up takes. Sizes change from kilobytes to megabytes at 1,024,000 bytes, the memory figure at
 * 1,000,000. Kilobytes are cut; megabytes are cut or rounded depending on the text.
 */
#include "maint/size_texts.h"

#include <algorithm>

#include "base/text_picture.h"

namespace maint {

namespace {

constexpr std::uint64_t kKilobyte = 1024;
constexpr std::uint64_t kMegabyte = 1'048'576;
// Lies below one megabyte of 1,048,576 bytes, which keeps kilobyte figures to three digits, 999 at
// most.
constexpr std::uint64_t kThousandKb = 1000 * kKilobyte;
constexpr std::uint64_t kMillion = 1'000'000;

// Tenths of a megabyte as "1.5", or "2" for a whole number.
std::string tenths_text(std::uint64_t tenths) {
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text;
}

// Half a megabyte added before the division rounds to the nearest tenth: 1,024,000 bytes give 10,
// shown as "1Mb", where bytes_text cuts the same count to 9 and shows "0.9Mb".
std::uint64_t rounded_tenths(std::uint64_t bytes) { return (bytes * 10 + kMegabyte / 2) / kMegabyte; }

// Below 1,000 kB the kilobytes with their unit, else rounded megabytes.
std::string size_in(std::uint64_t bytes, const char* kb_unit, const char* mb_unit) {
    if (bytes < kThousandKb) return std::to_string(bytes / kKilobyte) + kb_unit;
    return tenths_text(rounded_tenths(bytes)) + mb_unit;
}

}  // namespace

std::string number_text(const std::string& picture, std::uint64_t value) {
    const std::string digits = std::to_string(value);
    const auto places = static_cast<std::size_t>(std::count(picture.begin(), picture.end(), '#'));
    // The comparison keeps the unsigned subtraction from wrapping. For 12345 in "#,###" one place
    // is missing, so the picture becomes "##,###".
    const std::string wider(digits.size() > places ? digits.size() - places : 0, '#');
    return base::lay_into_picture(wider + picture, digits, true);
}

std::string bytes_text(std::uint64_t bytes) {
    if (bytes < kThousandKb) return std::to_string(bytes / kKilobyte) + "kb";
    return tenths_text(bytes * 10 / kMegabyte) + "Mb";
}

std::string free_space_text(std::uint64_t free) {
    if (free < kThousandKb) return number_text("###", free / kKilobyte) + "kb";
    return size_in(free, "kb", "Mb");
}

std::string capacity_text(std::uint64_t free, std::uint64_t total) {
    if (free == total) return "(empty disk)";
    return "(of " + size_in(total, "k", "Mb") + " total)";
}

std::uint64_t disks_needed(std::uint64_t bytes, std::uint64_t free, std::uint64_t total) {
    if (bytes <= free) return 1;
    // A disk that reports no size at all holds nothing more.
    if (total == 0) return 2;
    // Rounds the excess up to whole disks. With 3,000,000 bytes, 1,000,000 free and a total of
    // 1,457,664, the excess of 2,000,000 takes 2 more disks, 3 in all.
    return 1 + (bytes - free + total - 1) / total;
}

std::string disks_needed_text(std::uint64_t disks, bool archiver) {
    if (!archiver || disks == 1) return number_text("##", disks);
    return "1 to " + number_text("##", disks);
}

std::string disk_size_text(std::uint64_t total) { return size_in(total, "k disk", "Mb disk"); }

std::string restore_bytes_text(std::uint64_t bytes) {
    if (bytes < kThousandKb) return number_text("#,###", bytes / kKilobyte) + "kb";
    return number_text("###.#", bytes * 10 / kMegabyte) + "Mb";
}

std::string memory_text(std::uint64_t bytes) {
    if (bytes < kMillion) return number_text("###,###", bytes);
    return number_text("###,###", bytes / kMegabyte) + "M";
}

}  // namespace maint
