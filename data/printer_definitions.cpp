/*
 * Turns fixed-size printer and font records into structs and back, and works out a font's
 * characters per inch. A file image is first cut into whole records, then each is tested by its
 * first byte, which decides whether the printer or the font decoder applies. The encoders and
 * decoders share one set of offsets, so both directions change together when a field moves.
 * Nothing is kept between calls.
 */
#include "data/printer_definitions.h"

#include <cassert>
#include <cmath>

#include "base/byte_order.h"

namespace data {

namespace {

// Field offsets of the two layouts.
constexpr std::size_t kMarkerAt = 0;
constexpr std::size_t kNameAt = 1;
constexpr std::size_t kIdAt = 30;
constexpr std::size_t kInitAt = 36;
constexpr std::size_t kUnderlineOnAt = 51;
constexpr std::size_t kUnderlineOffAt = 54;
constexpr std::size_t kEmphasisOnAt = 57;
constexpr std::size_t kEmphasisOffAt = 59;
constexpr std::size_t kCarriageAt = 61;
constexpr std::size_t kSubtitleOnAt = 76;
constexpr std::size_t kSubtitleOffAt = 79;
constexpr std::size_t kPrinterUsedEnd = 82;

constexpr std::size_t kFontIdAt = 0;
constexpr std::size_t kFontNameAt = 6;
constexpr std::size_t kPitchAt = 41;
constexpr std::size_t kHmiAt = 43;
constexpr std::size_t kSelectAt = 49;
constexpr std::size_t kFontUsedEnd = 65;

// These checks tie the offsets to the field widths in the header, so a width changed alone stops
// the build instead of shifting later fields. The carriage width ends at 63 and the subtitle codes
// start at 76; the 13 bytes between are unused.
static_assert(kNameAt + kPrinterNameWidth == kIdAt);
static_assert(kIdAt + kPrinterIdWidth == kInitAt);
static_assert(kInitAt + kInitCodesWidth == kUnderlineOnAt);
static_assert(kUnderlineOffAt + kUnderlineWidth == kEmphasisOnAt);
static_assert(kEmphasisOffAt + kEmphasisWidth == kCarriageAt);
static_assert(kSubtitleOffAt + kSubtitleWidth == kPrinterUsedEnd);
static_assert(kPrinterUsedEnd + 26 == kPrinterRecordSize);
static_assert(kFontNameAt + kFontNameWidth == kPitchAt);
// Four bytes of HMI and two unused ones: 43 + 4 + 2 = 49.
static_assert(kHmiAt + 4 + 2 == kSelectAt);
static_assert(kSelectAt + kSelectCodesWidth == kFontUsedEnd);
static_assert(kFontUsedEnd + 43 == kPrinterRecordSize);

}  // namespace

// The emptiness test must come first, since record[0] needs a byte to read. A font record has no
// marker of its own, so a printer identifier starting with either marker would make its fonts read
// as printers.
bool is_printer_record(std::string_view record) {
    return !record.empty() && (record[0] == kLaserMarker || record[0] == kDotMatrixMarker);
}

std::string encode_printer(const PrinterDefinition& p) {
    // Starting from zeros is what fills the unused bytes, as no put call below covers them.
    std::string r(kPrinterRecordSize, '\0');
    r[kMarkerAt] = p.type == PrinterType::kLaser ? kLaserMarker : kDotMatrixMarker;
    base::put_text(r, kNameAt, kPrinterNameWidth, p.name);
    base::put_text(r, kIdAt, kPrinterIdWidth, p.id);
    base::put_text(r, kInitAt, kInitCodesWidth, p.init_codes);
    base::put_text(r, kUnderlineOnAt, kUnderlineWidth, p.underline_on);
    base::put_text(r, kUnderlineOffAt, kUnderlineWidth, p.underline_off);
    base::put_text(r, kEmphasisOnAt, kEmphasisWidth, p.emphasis_on);
    base::put_text(r, kEmphasisOffAt, kEmphasisWidth, p.emphasis_off);
    base::put_i16(r, kCarriageAt, p.carriage_width);
    base::put_text(r, kSubtitleOnAt, kSubtitleWidth, p.subtitle_on);
    base::put_text(r, kSubtitleOffAt, kSubtitleWidth, p.subtitle_off);
    return r;
}

std::string encode_font(const FontDefinition& f) {
    std::string r(kPrinterRecordSize, '\0');
    base::put_text(r, kFontIdAt, kPrinterIdWidth, f.printer_id);
    base::put_text(r, kFontNameAt, kFontNameWidth, f.name);
    base::put_i16(r, kPitchAt, f.pitch);
    base::put_f32(r, kHmiAt, f.hmi);
    base::put_text(r, kSelectAt, kSelectCodesWidth, f.select_codes);
    return r;
}

PrinterDefinition decode_printer(std::string_view record) {
    assert(record.size() == kPrinterRecordSize);
    return PrinterDefinition{
        .type = record[kMarkerAt] == kLaserMarker ? PrinterType::kLaser : PrinterType::kDotMatrix,
        .name = base::get_text(record, kNameAt, kPrinterNameWidth),
        .id = base::get_text(record, kIdAt, kPrinterIdWidth),
        .init_codes = base::get_text(record, kInitAt, kInitCodesWidth),
        .underline_on = base::get_text(record, kUnderlineOnAt, kUnderlineWidth),
        .underline_off = base::get_text(record, kUnderlineOffAt, kUnderlineWidth),
        .emphasis_on = base::get_text(record, kEmphasisOnAt, kEmphasisWidth),
        .emphasis_off = base::get_text(record, kEmphasisOffAt, kEmphasisWidth),
        .carriage_width = base::get_i16(record, kCarriageAt),
        .subtitle_on = base::get_text(record, kSubtitleOnAt, kSubtitleWidth),
        .subtitle_off = base::get_text(record, kSubtitleOffAt, kSubtitleWidth),
    };
}

FontDefinition decode_font(std::string_view record) {
    assert(record.size() == kPrinterRecordSize);
    return FontDefinition{
        .printer_id = base::get_text(record, kFontIdAt, kPrinterIdWidth),
        .name = base::get_text(record, kFontNameAt, kFontNameWidth),
        .pitch = base::get_i16(record, kPitchAt),
        .hmi = base::get_f32(record, kHmiAt),
        .select_codes = base::get_text(record, kSelectAt, kSelectCodesWidth),
    };
}

std::vector<std::string> printer_records(const std::string& file_bytes) {
    std::vector<std::string> out;
    // Comparing the record's end with the size drops a short tail: 250 bytes give records at 0 and
    // 108, and the last 34 bytes are left out. Record number n of the file is element n - 1.
    for (std::size_t at = 0; at + kPrinterRecordSize <= file_bytes.size(); at += kPrinterRecordSize) {
        out.push_back(file_bytes.substr(at, kPrinterRecordSize));
    }
    return out;
}

int effective_pitch(const FontDefinition& f, int chosen_size) {
    if (f.pitch > 0) {
        return f.pitch;
    }
    // Only -1 means the user's choice, returned as given; 0 and other negative pitches go on to
    // the HMI.
    if (f.pitch == -1) {
        return chosen_size;
    }
    // BASIC's integer division rounds both sides to whole numbers first
    // (halves to even): 120 \ 7.2 is 120 \ 7, 17. A damaged record may hold
    // any bit pattern: a NaN, an infinity or an HMI that rounds to 0 or
    // below gives no pitch, and one above 120 a pitch of 0 as well.
    if (!std::isfinite(f.hmi)) {
        return 0;
    }
    constexpr double kInchInHmi = 120.0;
    // Halves go to even under the default rounding mode: 6.5 becomes 6 and gives 20, 7.5 becomes 8
    // and gives 15.
    const double hmi = std::nearbyint(static_cast<double>(f.hmi));
    // Tested after rounding, so 0.5 becomes 0 and is refused, while 120.4 becomes 120 and gives 1.
    // It also keeps the casts below within int and the divisor above zero.
    if (hmi < 1.0 || hmi > kInchInHmi) {
        return 0;
    }
    return static_cast<int>(kInchInHmi) / static_cast<int>(hmi);
}

}  // namespace data
