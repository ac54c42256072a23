#pragma once
// A PDF being drawn, page after page, through the loaded module: monospace
// text (CP437 characters as their Unicode glyphs) on character cells, filled rectangles and lines. Points
// from the top left corner of the page.
#include <string>
#include <string_view>
#include <vector>

#include "pdf/paper.h"
#include "pdf/pdf_api.h"

namespace pdf {

struct Colour {
    double red = 0;
    double green = 0;
    double blue = 0;
};

struct [[nodiscard]] Result {
    bool ok = true;
    std::string message{};  // for the user when !ok
};

// A document dropped before it is closed is closed and its file removed.
struct Document {
    const LwPdfApi* api = nullptr;
    LwPdfDocument* handle = nullptr;
    std::string path{};

    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();
};

// Creates (or truncates) the file at host path `path`, its pages of `size`.
Result open_document(const std::string& path, std::string_view title, PageSize size, Document& document);

// Ends the page being drawn.
void end_page(Document& document);

// The advance of the monospace face's characters, in its height.
inline constexpr double kAdvancePerHeight = 0.602;

// CP437 text from x on baseline y, one character every `cell` points, the
// face `size` points high.
void text(Document& document, double x, double y, double cell, double size, bool bold,
          std::string_view cp437);
// Many characters in one face, each at its own place (x, baseline y).
void characters(Document& document, const std::vector<LwPdfCharacter>& characters, double cell, double size,
                bool bold);
void fill_rectangle(Document& document, double x, double y, double width, double height, Colour colour);
void line(Document& document, double x1, double y1, double x2, double y2, double width, Colour colour);

// Writes the file out; on failure the file is removed.
Result close_document(Document& document);

}  // namespace pdf
