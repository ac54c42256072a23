/*
 * Turns PDFs and report files into plain values a test can compare, by running the poppler tools
 * as shell commands and parsing what they print. A PDF's text and a disk file's bytes take
 * separate ways to one form, lines with form feeds between pages, and both end in split_pages, so
 * that the same page compares equal from either side. Exit statuses are not passed on; a caller
 * sees a failed tool only in the text or image it gets.
 */
#include "support/pdf_reading.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/cp437.h"
#include "os/program_path.h"
#include "support/run_command.h"

// The leak checker of a sanitizer build: what fontconfig keeps for the whole
// process, once a PDF was written in it, is not a leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace test_support {

namespace {

std::string trimmed_page(std::string page) {
    std::istringstream in(page);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // A line of blanks alone is emptied too: find_last_not_of gives npos, and npos + 1 is 0.
        // The loops below rely on that to know it by empty().
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    // Nothing shows where an empty line at the top of a page stood.
    while (!lines.empty() && lines.front().empty()) {
        lines.erase(lines.begin());
    }
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\n";
    }
    return out;
}

std::vector<std::string> split_pages(const std::string& text) {
    std::vector<std::string> pages;
    std::size_t start = 0;
    // An empty page between two form feeds is kept, so that page numbers hold: "a\f\fb" gives
    // three pages, the second "". Only blank text after the last form feed is dropped, or a text
    // ending in one would count a page too many.
    for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
        pages.push_back(trimmed_page(text.substr(start, ff - start)));
        start = ff + 1;
    }
    const std::string rest = trimmed_page(text.substr(start));
    if (!rest.empty()) {
        pages.push_back(rest);
    }
    return pages;
}

}  // namespace

bool have_poppler() {
    return have_program("pdftotext") && have_program("pdfinfo") && have_program("pdffonts") &&
           have_program("pdftoppm");
}

std::string pdf_leak_check_environment() {
    return "LSAN_OPTIONS=suppressions=" +
           shell_quote(std::string(LW_SOURCE_DIR) + "/tests/support/lsan_pdf.supp") + " ";
}

void use_built_pdf_module() { os::set_program_path(std::string(LW_BINARY_DIR) + "/app/ledgerwick"); }

std::vector<std::string> pdf_pages(const std::string& pdf, double cell, int margin_columns,
                                   double crop_width) {
    char fixed[32];
    std::snprintf(fixed, sizeof fixed, "%.6f", cell);
    const std::string crop =
        crop_width > 0 ? " -x 0 -y 0 -H 5000 -W " + std::to_string(static_cast<int>(crop_width)) : "";
    const CommandRun run = run_command("pdftotext -q -layout -fixed " + std::string(fixed) + crop + " " +
                                       shell_quote(pdf) + " -");
    std::string text;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) {
        // A form feed opens the line of the next page.
        std::string::size_type at = 0;
        while (at < line.size() && line[at] == '\f') {
            text += '\f';
            ++at;
        }
        const std::string::size_type blanks = line.find_first_not_of(' ', at);
        // The margin is cut only as far as it is blank: with 5 columns, "   AB" loses 3 and keeps
        // its text. Counting starts at at, because form feeds already copied are no columns.
        const std::string::size_type cut =
            std::min<std::string::size_type>(at + static_cast<std::string::size_type>(margin_columns),
                                             blanks == std::string::npos ? line.size() : blanks);
        text += line.substr(cut) + "\n";
    }
    return split_pages(text);
}

std::vector<std::string> paper_pages(std::string_view bytes, const std::vector<std::string>& codes) {
    std::string cp437(bytes);
    for (const std::string& code : codes) {
        // find would match an empty code again and again at the same place, and the loop would not
        // end.
        if (code.empty()) continue;
        // Codes go in list order, so one that begins another must stand after it: "ab" taken out
        // before "abc" would leave a "c" on the page.
        for (std::size_t at = cp437.find(code); at != std::string::npos; at = cp437.find(code, at)) {
            cp437.erase(at, code.size());
        }
    }
    std::string utf8;
    for (const char c : cp437) {
        // Without the cast, bytes from 128 up would be negative where char is signed, and be
        // dropped as control characters. CR is dropped here, which makes CR LF a plain LF.
        if (static_cast<unsigned char>(c) >= ' ') {
            base::append_utf8(utf8, base::unicode_of(static_cast<unsigned char>(c)));
        } else if (c == '\n' || c == '\f') {
            utf8 += c;
        }
    }
    return split_pages(utf8);
}

std::string pdf_text_right_of(const std::string& pdf, double x) {
    // The width is counted from left, so the right edge stays at 5000: x = 300.7 gives left 300
    // and width 4700.
    const int left = static_cast<int>(x);
    return run_command("pdftotext -q -layout -x " + std::to_string(left) + " -y 0 -W " +
                       std::to_string(5000 - left) + " -H 5000 " + shell_quote(pdf) + " -")
        .output;
}

std::string pdf_info(const std::string& pdf, const std::string& key) {
    const CommandRun run = run_command("pdfinfo " + shell_quote(pdf));
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) {
        // The colon is part of the match, so "Page" does not find "Page size:".
        if (line.rfind(key + ":", 0) == 0) {
            const std::string::size_type value = line.find_first_not_of(' ', key.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

std::string pdf_fonts(const std::string& pdf) { return run_command("pdffonts " + shell_quote(pdf)).output; }

GreyImage render_page(const std::string& pdf, int page, int dpi) {
    const std::string out = pdf + ".pgm";
    const std::string number = std::to_string(page);
    run_command("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + number + " -l " + number +
                " " + shell_quote(pdf) + " " + shell_quote(pdf));
    GreyImage image;
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int grey = 0;
    in >> magic >> image.width >> image.height >> grey;
    // Exactly one whitespace byte parts the header from the pixels; a formatted read could skip
    // pixels that look like blanks.
    in.get();
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    return image;
}

}  // namespace test_support
