/*
 * Draws a PDF by passing each call to the function table from module_api, and turns failures into
 * messages for the user. open_document has to succeed before anything is drawn, because the
 * drawing functions use api and handle unchecked. A handle that is not null means the document is
 * still open, and this is what the destructor goes by.
 */
#include "pdf/document.h"

#include <unistd.h>

#include <array>

#include "base/cp437.h"
#include "pdf/module.h"

namespace pdf {

namespace {

constexpr std::size_t kErrorSize = 256;

LwPdfColour c_colour(Colour c) { return LwPdfColour{.red = c.red, .green = c.green, .blue = c.blue}; }

}  // namespace

Document::~Document() {
    if (handle != nullptr) {
        std::array<char, kErrorSize> ignored{};
        static_cast<void>(api->close(handle, ignored.data(), ignored.size()));
        // A document still open here was never finished, so its file goes too, after close has
        // stopped writing to it.
        unlink(path.c_str());
    }
}

Result open_document(const std::string& path, std::string_view title, PageSize size, Document& document) {
    std::string why;
    const LwPdfApi* api = module_api(why);
    if (api == nullptr) {
        return Result{.ok = false, .message = "No PDF can be written: " + why + "."};
    }
    std::array<char, kErrorSize> error{};
    LwPdfDocument* handle = api->open(path.c_str(), std::string(title).c_str(), size.width, size.height,
                                      error.data(), error.size());
    if (handle == nullptr) {
        return Result{.ok = false,
                      .message = "The PDF file " + path + " cannot be made: " + error.data() + "."};
    }
    // Filled in only after a successful open, so that after a failed one the destructor has
    // nothing to close or remove.
    document.api = api;
    document.handle = handle;
    document.path = path;
    return {};
}

void end_page(Document& document) { document.api->end_page(document.handle); }

void text(Document& document, double x, double y, double cell, double size, bool bold,
          std::string_view cp437) {
    std::vector<LwPdfCharacter> line;
    for (const char c : cp437) {
        // A space draws nothing but still advances x: "A B" from x = 10 with cell = 6 puts A at 10
        // and B at 22.
        if (c != ' ') {
            line.push_back(LwPdfCharacter{
                .x = x,
                .y = y,
                .code = static_cast<unsigned int>(base::unicode_of(static_cast<unsigned char>(c)))});
        }
        x += cell;
    }
    characters(document, line, cell, size, bold);
}

void characters(Document& document, const std::vector<LwPdfCharacter>& characters, double cell, double size,
                bool bold) {
    document.api->characters(document.handle, characters.data(), characters.size(), cell, size, bold ? 1 : 0);
}

void fill_rectangle(Document& document, double x, double y, double width, double height, Colour colour) {
    document.api->fill_rectangle(document.handle, x, y, width, height, c_colour(colour));
}

void line(Document& document, double x1, double y1, double x2, double y2, double width, Colour colour) {
    document.api->line(document.handle, x1, y1, x2, y2, width, c_colour(colour));
}

Result close_document(Document& document) {
    std::array<char, kErrorSize> error{};
    const int written = document.api->close(document.handle, error.data(), error.size());
    // The module frees the document whether or not it was written, so the handle is cleared before
    // the result is looked at; otherwise the destructor would close it a second time.
    document.handle = nullptr;
    if (written == 0) {
        unlink(document.path.c_str());
        return Result{
            .ok = false,
            .message = "The PDF file " + document.path + " cannot be written: " + error.data() + "."};
    }
    return {};
}

}  // namespace pdf
