#pragma once
// The entry points of the PDF module (modules/pdf, over cairo and pango),
// which the program loads only when a PDF is asked for. A C table, so the
// program and the module meet at plain functions whatever each links.
// Coordinates are points from the top left corner of the page.

extern "C" {

struct LwPdfDocument;

struct LwPdfColour {
    double red;
    double green;
    double blue;
};

// One character on the page: its cell's left edge, its baseline, its
// Unicode code point.
struct LwPdfCharacter {
    double x;
    double y;
    unsigned int code;
};

inline constexpr int kLwPdfApiVersion = 1;

struct LwPdfApi {
    int version;
    // Creates the file; NULL with the reason in error (NUL-ended).
    LwPdfDocument* (*open)(const char* path, const char* title, double width, double height, char* error,
                           unsigned long error_size);
    // Ends the page being drawn; the next drawing starts a new one.
    void (*end_page)(LwPdfDocument* document);
    // Characters in the monospace face, each at its own place, in one text
    // (a page of a report at once): the face `size` points high, made as
    // wide as `cell` (narrower for a condensed pitch, as a printer's).
    void (*characters)(LwPdfDocument* document, const LwPdfCharacter* characters, unsigned long count,
                       double cell, double size, int bold);
    void (*fill_rectangle)(LwPdfDocument* document, double x, double y, double width, double height,
                           LwPdfColour colour);
    void (*line)(LwPdfDocument* document, double x1, double y1, double x2, double y2, double width,
                 LwPdfColour colour);
    // Finishes the file and frees the document: 1 when it was written, else
    // 0 with the reason in error. The drawing calls before it may return
    // before their drawing is done (the module draws on a thread of its
    // own); this one waits for all of it.
    int (*close)(LwPdfDocument* document, char* error, unsigned long error_size);
};

// The module's one exported symbol.
const LwPdfApi* lw_pdf_api(void);
}
