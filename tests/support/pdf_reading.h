#pragma once
// Reading a PDF back as its users' tools do (poppler-utils): its text on
// the grid of the report's pitch, its pages and their size, its fonts; and
// the text a report's disk file puts on paper, to compare with it.
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Whether pdftotext, pdfinfo, pdffonts and pdftoppm are installed.
bool have_poppler();

// The environment a program that writes a PDF is run in from a test: the
// leak checker of a sanitizer build told of fontconfig's process-long
// allocations (tests/support/lsan_pdf.supp).
std::string pdf_leak_check_environment();

// The module that writes PDFs is found beside the build's programs.
void use_built_pdf_module();

// The pages' text by `pdftotext -layout -fixed cell`, the left margin of
// `margin_columns` blanks taken off each line; trailing blanks, and empty
// lines at the top and foot of each page (nothing shows where they stood),
// dropped. A `crop_width` above 0 reads only the text left of it (points).
std::vector<std::string> pdf_pages(const std::string& pdf, double cell, int margin_columns,
                                   double crop_width = 0);

// A disk file's pages as paper shows them: the control strings taken out,
// CR LF as a line end, a form feed between pages, CP437 as UTF-8; trimmed
// as pdf_pages trims.
std::vector<std::string> paper_pages(std::string_view bytes, const std::vector<std::string>& codes);

// The text right of x (points) on every page, by `pdftotext -layout`.
std::string pdf_text_right_of(const std::string& pdf, double x);

// pdfinfo's value for a key ("Pages", "Page size").
std::string pdf_info(const std::string& pdf, const std::string& key);

// pdffonts' output.
std::string pdf_fonts(const std::string& pdf);

// A page drawn by pdftoppm at `dpi` as grey levels, row by row.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    unsigned char at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
GreyImage render_page(const std::string& pdf, int page, int dpi);

}  // namespace test_support
