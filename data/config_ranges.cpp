/*
 * Checks the numeric settings one by one against fixed ranges, then the job letter against its
 * permitted characters. A failing value is replaced in the record itself and described in a list,
 * whose order follows the order of the checks.
 */
#include "data/config_ranges.h"

#include <cstdint>
#include <string_view>

namespace data {

namespace {

// Both bounds are inclusive.
struct Range {
    int lowest;
    int highest;
    std::int16_t fallback;
};

constexpr std::string_view kDefaultJobLetter = "W";

// The text is built before the assignment because it quotes the old value: port 7 with {1, 3, 1}
// gives "printer port 7 (now 1)".
void keep_in_range(std::int16_t& value, std::string_view name, Range range, std::vector<std::string>& reset) {
    if (value >= range.lowest && value <= range.highest) {
        return;
    }
    reset.push_back(std::string(name) + " " + std::to_string(value) + " (now " +
                    std::to_string(range.fallback) + ")");
    value = range.fallback;
}

// What the letter field of the Fiscal Year dialog lets in.
bool is_job_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; }

// Record and size are judged separately, so a size of 120 becomes 0 while a valid record number
// stays.
void keep_font_slot(FontSlot& slot, std::string_view name, std::vector<std::string>& reset) {
    // -1 a soft-font file, 0 none, above 0 a record of PRINTER.DAT; the size
    // is a two-digit entry.
    keep_in_range(slot.record, std::string(name) + " record", {-1, INT16_MAX, 0}, reset);
    keep_in_range(slot.size, std::string(name) + " size", {0, 99, 0}, reset);
}

}  // namespace

std::vector<std::string> reset_values_out_of_range(ConfigRecord& c) {
    std::vector<std::string> reset;
    keep_in_range(c.first_month, "first month of the fiscal year", {1, 12, 1}, reset);
    // A 16-bit value cannot exceed INT16_MAX, so only negative numbers are reset here; whether the
    // record exists is not checked.
    keep_in_range(c.printer, "printer record", {0, INT16_MAX, 0}, reset);
    keep_in_range(c.port, "printer port", {1, 3, 1}, reset);
    keep_font_slot(c.report_font, "80-column font", reset);
    keep_font_slot(c.wide_font, "210-column font", reset);
    keep_font_slot(c.title_font, "title font", reset);
    keep_in_range(c.backup_method, "back-up method", {1, 4, 1}, reset);
    keep_in_range(c.country, "country setting", {1, 5, 1}, reset);
    keep_in_range(c.fiscal_offset, "fiscal-year offset", {-1, 1, 0}, reset);
    keep_in_range(c.error_sound, "error sound", {0, 3, 0}, reset);
    keep_in_range(c.directory_display, "directory display", {-1, 1, 0}, reset);
    // 0 lies below the range and would be reported without this test; 12 becomes 55 and is named.
    if (c.lines_per_page != 0) {
        keep_in_range(c.lines_per_page, "lines per page", {20, 99, kLinesPerPageWhenUnset}, reset);
    }
    const char letter = c.job_letter.empty() ? ' ' : c.job_letter[0];
    if (letter != ' ' && !is_job_letter(letter)) {
        // The character is given as its code, since it may not be printable: "a" is reported as
        // 97. The unsigned cast keeps codes above 127 from showing as negative.
        reset.push_back("default job letter of character " +
                        std::to_string(static_cast<unsigned char>(letter)) + " (now " +
                        std::string(kDefaultJobLetter) + ")");
        c.job_letter = std::string(kDefaultJobLetter);
    }
    return reset;
}

}  // namespace data
