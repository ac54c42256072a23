/*
 * Turns raw program output into screen text piece by piece. Bytes that end in a cut character wait
 * in pending_, and column_ carries the cursor position from one call to the next so that tabs come
 * out right.
 */
#include "maint/program_output_text.h"

#include "base/cp437.h"
#include "ui/platform/screen.h"

namespace maint {

namespace {

// The length of s less a UTF-8 sequence cut off at its end.
std::size_t whole_utf8_length(std::string_view s) {
    std::size_t start = s.size();
    for (int back = 0; back < 4 && start > 0; ++back) {
        const auto c = static_cast<unsigned char>(s[start - 1]);
        if ((c & 0xC0) != 0x80) {
            // The lead byte tells how long the sequence should be. For E2 82 it asks for 3 bytes
            // and finds 2, so the length returned stops before E2.
            const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return s.size() - (start - 1) >= need ? s.size() : start - 1;
        }
        --start;
    }
    return s.size();
}

}  // namespace

std::string ProgramOutputText::add(std::string_view bytes) {
    pending_.append(bytes);
    const std::size_t whole = whole_utf8_length(pending_);
    std::string text;
    std::size_t run = 0;  // start of the printable run
    // Runs one step past the last byte so that the final printable run is written too.
    for (std::size_t i = 0; i <= whole; ++i) {
        const bool control = i < whole && static_cast<unsigned char>(pending_[i]) < 0x20;
        if (i < whole && !control) continue;
        // Control bytes never stand inside a UTF-8 sequence.
        add_printable(base::to_cp437(std::string_view(pending_).substr(run, i - run)), text);
        if (control) add_control(pending_[i], text);
        run = i + 1;
    }
    pending_.erase(0, whole);
    return text;
}

void ProgramOutputText::add_printable(const std::string& cp437, std::string& text) {
    text += cp437;
    // Counted after conversion, when one byte is one column; a full row wraps to 0.
    column_ = (column_ + static_cast<int>(cp437.size())) % platform::kCols;
}

void ProgramOutputText::add_control(char c, std::string& text) {
    switch (c) {
        case '\n':
            text += "\r\n";
            column_ = 0;
            break;
        case '\r':
            text += c;
            column_ = 0;
            break;
        case '\t':
            // At column 10 this adds 6 blanks and reaches column 16.
            add_printable(std::string(static_cast<std::size_t>(8 - column_ % 8), ' '), text);
            break;
        case '\b':
            text += c;
            if (column_ > 0) --column_;
            break;
        case '\a':
            text += c;
            break;
        default:  // other control bytes are left out
            break;
    }
}

}  // namespace maint
