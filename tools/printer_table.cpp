/*
 * Parses a printer table line by line and encodes it as records, or gives a list of errors and no
 * records. Reader keeps the state: take sends a line to the last printer or its last font, the
 * setters store a value only when it passes their checks, and finish encodes after the last line.
 * An error does not stop the reading, so one run can report several mistakes. parse_control_string
 * turns the <ESC> notation into bytes for the fields that hold control codes.
 */
#include "tools/printer_table.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <system_error>

#include "base/cp437.h"
#include "base/text.h"
#include "data/printer_definitions.h"

namespace tools {

namespace {

using data::FontDefinition;
using data::PrinterDefinition;

// The names of the control characters 0 to 31, then DEL.
constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US",
};

// The \r counts as a blank so that lines ending in CR LF read like the others. The result is a
// view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Names match in capitals only and are tried before numbers. <ESC> and <27> both give 27 and <SP>
// gives 32, while <256>, <-1> and <> give nothing.
std::optional<int> byte_named(std::string_view name) {
    for (std::size_t i = 0; i < kControlNames.size(); ++i) {
        if (kControlNames[i] == name) return static_cast<int>(i);
    }
    if (name == "SP") return ' ';
    if (name == "DEL") return 127;
    int value = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (ec == std::errc() && end == name.data() + name.size() && !name.empty() && value >= 0 &&
        value <= 255) {
        return value;
    }
    return std::nullopt;
}

std::optional<int> parse_int(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

std::optional<float> parse_float(std::string_view s) {
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also reads "inf" and "nan", which would pass as numbers without the isfinite
    // test.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// fonts[i] belongs to printers[i], so start_printer has to grow both vectors together. Lines are
// taken in table order, because each key applies to the printer or font added last.
struct Reader {
    PrinterTable out;
    std::vector<PrinterDefinition> printers;
    std::vector<std::vector<FontDefinition>> fonts;  // of each printer
    std::set<std::string> ids;
    std::size_t line = 0;

    void error(const std::string& what) {
        out.errors.push_back("line " + std::to_string(line) + ": " + what);
    }

    bool text_field(std::string_view value, std::size_t width, std::string& field, std::string_view what) {
        // The width is measured after conversion, because the record holds code page 437 bytes:
        // "é" takes two bytes in UTF-8 and one there.
        std::string text = base::to_cp437(value);
        if (text.size() > width) {
            error(std::string(what) + " \"" + std::string(value) + "\" is longer than its " +
                  std::to_string(width) + " characters");
            return false;
        }
        field = std::move(text);
        return true;
    }

    // The field is written only after notation, length and trimming all pass, so a refused value
    // leaves the old one. The length counts decoded bytes: <ESC>@ is six characters in the table
    // but 2 bytes here.
    bool codes_field(std::string_view value, std::size_t width, std::string& field, std::string_view what) {
        std::string bytes;
        std::string why;
        if (!parse_control_string(value, bytes, why)) {
            error(std::string(what) + ": " + why);
            return false;
        }
        if (bytes.size() > width) {
            error(std::string(what) + " holds " + std::to_string(bytes.size()) + " bytes, more than its " +
                  std::to_string(width));
            return false;
        }
        // The program sends control strings trimmed: one that trimming
        // changes would not reach the printer as written.
        if (base::trim_field(bytes) != bytes) {
            error(std::string(what) + " starts or ends with a blank, a NUL or byte 255, which are not sent");
            return false;
        }
        field = std::move(bytes);
        return true;
    }

    void start_printer(std::string_view rest) {
        const std::size_t blank = rest.find(' ');
        const std::string_view kind = rest.substr(0, blank);
        const std::string_view name = blank == std::string_view::npos ? "" : trim(rest.substr(blank));
        PrinterDefinition p;
        if (kind == "dot-matrix") {
            p.type = data::PrinterType::kDotMatrix;
        } else if (kind == "laser") {
            p.type = data::PrinterType::kLaser;
        } else {
            error("a printer is \"dot-matrix\" or \"laser\", not \"" + std::string(kind) + "\"");
        }
        if (name.empty()) {
            error("the printer has no name");
        }
        text_field(name, data::kPrinterNameWidth, p.name, "the printer name");
        // Added even after an error, so the lines that follow have a printer to go to and do not
        // each report that they stand before the first one.
        printers.push_back(p);
        fonts.emplace_back();
    }

    void start_font(std::string_view name) {
        if (printers.empty()) {
            error("a font before the first printer");
            return;
        }
        FontDefinition f;
        if (name.empty()) {
            error("the font has no name");
        }
        text_field(name, data::kFontNameWidth, f.name, "the font name");
        fonts.back().push_back(f);
    }

    // Searches only the printers before the current one, which is last in the vector and is left
    // out by i + 1. The copy replaces the fonts the current printer has so far, and a later change
    // to either list does not touch the other.
    void copy_fonts(std::string_view id) {
        for (std::size_t i = 0; i + 1 < printers.size(); ++i) {
            if (trim(printers[i].id) == id) {
                fonts.back() = fonts[i];
                return;
            }
        }
        error("no printer before this one has the identifier \"" + std::string(id) + "\"");
    }

    void set_id(PrinterDefinition& p, std::string_view id) {
        // The empty test has to come first, as id[0] is read after it. A refused identifier is not
        // stored, so a printer left without one is reported again by finish.
        if (id.empty() || id.size() > data::kPrinterIdWidth || id[0] == data::kLaserMarker ||
            id[0] == data::kDotMatrixMarker) {
            error("an identifier has 1 to 6 characters and starts with neither \".\" nor \">\"");
            return;
        }
        if (!ids.insert(std::string(id)).second) {
            error("the identifier \"" + std::string(id) + "\" is given twice");
            return;
        }
        p.id = std::string(id);
    }

    void printer_key(std::string_view key, std::string_view value) {
        PrinterDefinition& p = printers.back();
        if (key == "id") {
            set_id(p, value);
        } else if (key == "init") {
            codes_field(value, data::kInitCodesWidth, p.init_codes, "init");
        } else if (key == "underline-on") {
            codes_field(value, data::kUnderlineWidth, p.underline_on, "underline-on");
        } else if (key == "underline-off") {
            codes_field(value, data::kUnderlineWidth, p.underline_off, "underline-off");
        } else if (key == "emphasis-on") {
            codes_field(value, data::kEmphasisWidth, p.emphasis_on, "emphasis-on");
        } else if (key == "emphasis-off") {
            codes_field(value, data::kEmphasisWidth, p.emphasis_off, "emphasis-off");
        } else if (key == "subtitle-on") {
            codes_field(value, data::kSubtitleWidth, p.subtitle_on, "subtitle-on");
        } else if (key == "subtitle-off") {
            codes_field(value, data::kSubtitleWidth, p.subtitle_off, "subtitle-off");
        } else if (key == "carriage") {
            const std::optional<int> inches = parse_int(value);
            // The limits are tested on the int, before the cast to 16 bits could turn a large
            // number into a valid one: 65544 would become 8.
            if (!inches || *inches < 1 || *inches > 99) {
                error("carriage is a width in whole inches, 1 to 99");
            } else {
                p.carriage_width = static_cast<std::int16_t>(*inches);
            }
        } else if (key == "same-fonts-as") {
            copy_fonts(value);
        } else {
            error("\"" + std::string(key) + "\" is no key of a printer");
        }
    }

    void font_key(std::string_view key, std::string_view value) {
        // back() on an empty list is undefined, so a font has to exist. take comes here only with
        // in_font set, after start_font has added one.
        FontDefinition& f = fonts.back().back();
        if (key == "pitch") {
            const std::optional<int> pitch = parse_int(value);
            if (!pitch || *pitch < -1 || *pitch > 999) {
                error("pitch is -1 (chosen by the user), 0, or characters per inch up to 999");
            } else {
                f.pitch = static_cast<std::int16_t>(*pitch);
            }
        } else if (key == "hmi") {
            const std::optional<float> hmi = parse_float(value);
            if (!hmi || *hmi < 0.0F) {
                error("hmi is a number of 1/120 inches, 0 or more");
            } else {
                f.hmi = *hmi;
            }
        } else if (key == "select") {
            codes_field(value, data::kSelectCodesWidth, f.select_codes, "select");
        } else {
            error("\"" + std::string(key) + "\" is no key of a font");
        }
    }

    // True from a font line to the next printer line. Keys in between go to the font, so a
    // printer's own keys have to stand before its first font.
    bool in_font = false;

    void take(std::string_view text) {
        // Counted before blank lines and comments are skipped, so an error names the line as an
        // editor shows it.
        ++line;
        text = trim(text);
        if (text.empty() || text[0] == '#') return;
        const std::size_t blank = text.find_first_of(" \t");
        const std::string_view key = text.substr(0, blank);
        const std::string_view value = blank == std::string_view::npos ? "" : trim(text.substr(blank));
        if (key == "printer") {
            start_printer(value);
            in_font = false;
        } else if (key == "font") {
            start_font(value);
            in_font = !printers.empty();
        } else if (printers.empty()) {
            error("\"" + std::string(key) + "\" before the first printer");
        } else if (in_font) {
            font_key(key, value);
        } else {
            printer_key(key, value);
        }
    }

    // Has to run once, after the last line. Its own errors carry no line number, since a missing
    // id shows only when the whole table has been read.
    void finish() {
        for (std::size_t i = 0; i < printers.size(); ++i) {
            if (printers[i].id.empty()) {
                out.errors.push_back("printer \"" + printers[i].name + "\" has no id");
            }
        }
        if (printers.empty()) {
            out.errors.push_back("the table holds no printer");
        }
        if (!out.errors.empty()) return;
        for (std::size_t i = 0; i < printers.size(); ++i) {
            out.records.push_back(data::encode_printer(printers[i]));
            // Each font record follows its printer's record. The loop variable is a copy that gets
            // its printer's identifier here, so fonts taken over by same-fonts-as name the printer
            // they are written under, not the one they came from.
            for (FontDefinition f : fonts[i]) {
                f.printer_id = printers[i].id;
                out.records.push_back(data::encode_font(f));
            }
        }
    }
};

}  // namespace

bool parse_control_string(std::string_view text, std::string& bytes, std::string& why) {
    // On failure bytes keeps what was decoded before the fault, so it is of use only with a true
    // result.
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            // In "<ESC>P" i = 0 finds close = 4, the name between them is ESC and 27 is added; i
            // then moves to the ">" and the loop's ++i goes on to P. A missing ">" and an unknown
            // name end in the same error.
            const std::size_t close = text.find('>', i);
            const std::optional<int> b = close == std::string_view::npos
                                             ? std::nullopt
                                             : byte_named(text.substr(i + 1, close - i - 1));
            if (!b) {
                why = "\"" + std::string(text.substr(i)) +
                      "\": \"<\" starts a control character such as <ESC> or a byte such as <27> (<60> is "
                      "\"<\")";
                return false;
            }
            bytes += static_cast<char>(*b);
            i = close;
        } else if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') {
            why = "only printable ASCII is written as it is; other bytes as <ESC> or <27>";
            return false;
        } else {
            bytes += c;
        }
    }
    return true;
}

PrinterTable read_printer_table(std::string_view text) {
    Reader r;
    while (!text.empty()) {
        // On a last line without a line end, end is npos: substr takes all that is left, and text
        // is then emptied to end the loop. An empty table skips the loop and gets its error from
        // finish.
        const std::size_t end = text.find('\n');
        r.take(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    r.finish();
    // out is a member and not a local variable, so a plain return would copy it.
    return std::move(r.out);
}

}  // namespace tools
