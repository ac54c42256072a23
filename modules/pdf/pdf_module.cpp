// The PDF module: pages drawn on cairo's PDF surface, text in DejaVu Sans
// Mono found through pango (fontconfig), its glyphs embedded as subsets and
// written with their text, so that the PDF's text can be searched and
// copied. Loaded by the program only when a PDF is asked for (pdf/module.h).
// Each document draws on a thread of its own: the calls queue what they ask
// for and return, so that the program lays out the next pages while cairo
// writes the last ones.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "pdf/pdf_api.h"

namespace {

constexpr const char* kFace = "DejaVu Sans Mono";
constexpr double kMeasureSize = 100.0;
// The pages the program may be ahead of the drawing, so that a long report
// is not held in memory whole.
constexpr std::size_t kPagesAhead = 4;
constexpr std::size_t kWriteBlock = 1 << 16;

struct Face {
    cairo_font_face_t* face = nullptr;
    double advance_per_point = 0.6;  // the advance of one character at size 1
    // The glyphs by code point, each looked up once through a scaled font of
    // the calling thread's own (the drawing thread uses the context's).
    cairo_scaled_font_t* lookup = nullptr;
    std::unordered_map<unsigned int, unsigned long> glyphs{};
};

void say(char* error, unsigned long size, const char* text) {
    if (error != nullptr && size > 0) {
        std::snprintf(error, size, "%s", text);
    }
}

bool load_face(cairo_t* cr, PangoFontMap* map, PangoContext* context, bool bold, Face& out) {
    PangoFontDescription* description = pango_font_description_from_string(kFace);
    pango_font_description_set_weight(description, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description, kMeasureSize * PANGO_SCALE);
    PangoFont* font = pango_font_map_load_font(map, context, description);
    pango_font_description_free(description);
    if (font == nullptr) {
        return false;
    }
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (scaled != nullptr) {
        out.face = cairo_font_face_reference(cairo_scaled_font_get_font_face(scaled));
        out.lookup = cairo_scaled_font_reference(scaled);
        cairo_set_font_face(cr, out.face);
        cairo_set_font_size(cr, kMeasureSize);
        cairo_font_extents_t extents{};
        cairo_font_extents(cr, &extents);
        if (extents.max_x_advance > 0) {
            out.advance_per_point = extents.max_x_advance / kMeasureSize;
        }
    }
    g_object_unref(font);
    return out.face != nullptr;
}

// Text in one face: its glyphs, and the characters they show.
struct Characters {
    std::vector<cairo_glyph_t> glyphs;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
    double cell;
    double size;
    int bold;
};

struct Rectangle {
    double x;
    double y;
    double width;
    double height;
    LwPdfColour colour;
};

struct Line {
    double x1;
    double y1;
    double x2;
    double y2;
    double width;
    LwPdfColour colour;
};

struct PageEnd {};

using Drawing = std::variant<Characters, Rectangle, Line, PageEnd>;

}  // namespace

struct LwPdfDocument {
    // The file, written through write_out; the first write that failed, as
    // cairo does not always tell of it.
    int fd = -1;
    int write_error = 0;
    std::string pending;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::array<Face, 2> faces{};  // regular, bold
    int face_in_use = -1;
    double cell_in_use = 0;
    double size_in_use = 0;
    // What the program asked for and the drawing thread has not drawn yet.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Drawing> queued;
    std::size_t pages_queued = 0;
    bool closing = false;
    std::thread drawer;
};

namespace {

void free_document(LwPdfDocument* d) {
    for (Face& f : d->faces) {
        if (f.face != nullptr) {
            cairo_font_face_destroy(f.face);
        }
        if (f.lookup != nullptr) {
            cairo_scaled_font_destroy(f.lookup);
        }
    }
    if (d->cr != nullptr) {
        cairo_destroy(d->cr);
    }
    if (d->surface != nullptr) {
        cairo_surface_destroy(d->surface);
    }
    if (d->fd >= 0) {
        close(d->fd);
    }
    delete d;
}

// The bytes gathered so far to the file; false once a write failed.
bool flush_out(LwPdfDocument* d) {
    const char* data = d->pending.data();
    std::size_t left = d->pending.size();
    while (left > 0 && d->write_error == 0) {
        const ssize_t n = write(d->fd, data, left);
        if (n < 0) {
            d->write_error = errno == EINTR ? 0 : errno;
            continue;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    d->pending.clear();
    return d->write_error == 0;
}

// cairo's output, in small pieces: gathered, and written a block at a time.
cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
    auto* d = static_cast<LwPdfDocument*>(closure);
    d->pending.append(reinterpret_cast<const char*>(data), length);
    if (d->pending.size() >= kWriteBlock && !flush_out(d)) {
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return d->write_error == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void draw_queued(LwPdfDocument* d);

LwPdfDocument* open_document(const char* path, const char* title, double width, double height, char* error,
                             unsigned long error_size) {
    auto* d = new LwPdfDocument;
    d->fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (d->fd < 0) {
        say(error, error_size, std::strerror(errno));
        free_document(d);
        return nullptr;
    }
    d->surface = cairo_pdf_surface_create_for_stream(write_out, d, width, height);
    if (cairo_surface_status(d->surface) != CAIRO_STATUS_SUCCESS) {
        say(error, error_size, cairo_status_to_string(cairo_surface_status(d->surface)));
        free_document(d);
        return nullptr;
    }
    cairo_pdf_surface_set_metadata(d->surface, CAIRO_PDF_METADATA_TITLE, title);
    cairo_pdf_surface_set_metadata(d->surface, CAIRO_PDF_METADATA_CREATOR, "Ledgerwick");
    d->cr = cairo_create(d->surface);
    // A font map of the document's own, so that its caches go with it.
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    const bool found = load_face(d->cr, map, context, false, d->faces[0]) &&
                       load_face(d->cr, map, context, true, d->faces[1]);
    g_object_unref(context);
    g_object_unref(map);
    if (!found) {
        say(error, error_size, "the monospace face DejaVu Sans Mono is not installed (fonts-dejavu-core)");
        free_document(d);
        return nullptr;
    }
    try {
        d->drawer = std::thread(draw_queued, d);
    } catch (const std::system_error& e) {
        say(error, error_size, e.what());
        free_document(d);
        return nullptr;
    }
    return d;
}

void use_face(LwPdfDocument* d, int which, double cell, double size) {
    if (which != d->face_in_use || cell != d->cell_in_use || size != d->size_in_use) {
        const Face& face = d->faces[static_cast<std::size_t>(which)];
        cairo_set_font_face(d->cr, face.face);
        cairo_matrix_t scale;
        cairo_matrix_init_scale(&scale, cell / face.advance_per_point, size);
        cairo_set_font_matrix(d->cr, &scale);
        d->face_in_use = which;
        d->cell_in_use = cell;
        d->size_in_use = size;
    }
}

void append_utf8(std::string& out, unsigned int c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

unsigned long glyph_of(Face& face, unsigned int code) {
    if (const auto found = face.glyphs.find(code); found != face.glyphs.end()) {
        return found->second;
    }
    std::string utf8;
    append_utf8(utf8, code);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    unsigned long index = 0;
    if (cairo_scaled_font_text_to_glyphs(face.lookup, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
        index = glyphs[0].index;
    }
    cairo_glyph_free(glyphs);
    face.glyphs.emplace(code, index);
    return index;
}

void draw(LwPdfDocument* d, const Characters& text) {
    use_face(d, text.bold != 0 ? 1 : 0, text.cell, text.size);
    cairo_set_source_rgb(d->cr, 0, 0, 0);
    cairo_show_text_glyphs(d->cr, text.utf8.data(), static_cast<int>(text.utf8.size()), text.glyphs.data(),
                           static_cast<int>(text.glyphs.size()), text.clusters.data(),
                           static_cast<int>(text.clusters.size()), cairo_text_cluster_flags_t{});
}

void draw(LwPdfDocument* d, const Rectangle& r) {
    cairo_set_source_rgb(d->cr, r.colour.red, r.colour.green, r.colour.blue);
    cairo_rectangle(d->cr, r.x, r.y, r.width, r.height);
    cairo_fill(d->cr);
}

void draw(LwPdfDocument* d, const Line& l) {
    cairo_set_source_rgb(d->cr, l.colour.red, l.colour.green, l.colour.blue);
    cairo_set_line_width(d->cr, l.width);
    cairo_move_to(d->cr, l.x1, l.y1);
    cairo_line_to(d->cr, l.x2, l.y2);
    cairo_stroke(d->cr);
}

void draw(LwPdfDocument* d, const PageEnd&) { cairo_show_page(d->cr); }

// The drawing thread: what is queued, in order, until the document closes.
void draw_queued(LwPdfDocument* d) {
    std::unique_lock lock(d->mutex);
    for (;;) {
        d->changed.wait(lock, [d] { return !d->queued.empty() || d->closing; });
        if (d->queued.empty()) {
            return;
        }
        std::deque<Drawing> batch;
        batch.swap(d->queued);
        lock.unlock();
        std::size_t pages = 0;
        for (const Drawing& drawing : batch) {
            std::visit([d](const auto& item) { draw(d, item); }, drawing);
            pages += std::holds_alternative<PageEnd>(drawing) ? 1 : 0;
        }
        lock.lock();
        d->pages_queued -= pages;
        d->changed.notify_all();
    }
}

void queue(LwPdfDocument* d, Drawing drawing) {
    std::unique_lock lock(d->mutex);
    if (std::holds_alternative<PageEnd>(drawing)) {
        d->changed.wait(lock, [d] { return d->pages_queued < kPagesAhead; });
        ++d->pages_queued;
    }
    d->queued.push_back(std::move(drawing));
    d->changed.notify_all();
}

void end_page(LwPdfDocument* d) { queue(d, PageEnd{}); }

// The glyphs are looked up here, so that the drawing thread has only
// cairo's part to do.
void characters(LwPdfDocument* d, const LwPdfCharacter* chars, unsigned long count, double cell, double size,
                int bold) {
    if (count == 0) {
        return;
    }
    Characters text{.glyphs = std::vector<cairo_glyph_t>(count),
                    .utf8 = {},
                    .clusters = std::vector<cairo_text_cluster_t>(count),
                    .cell = cell,
                    .size = size,
                    .bold = bold};
    Face& face = d->faces[bold != 0 ? 1 : 0];
    for (unsigned long i = 0; i < count; ++i) {
        const std::size_t before = text.utf8.size();
        append_utf8(text.utf8, chars[i].code);
        text.glyphs[i] =
            cairo_glyph_t{.index = glyph_of(face, chars[i].code), .x = chars[i].x, .y = chars[i].y};
        text.clusters[i] =
            cairo_text_cluster_t{.num_bytes = static_cast<int>(text.utf8.size() - before), .num_glyphs = 1};
    }
    queue(d, std::move(text));
}

void fill_rectangle(LwPdfDocument* d, double x, double y, double width, double height, LwPdfColour colour) {
    queue(d, Rectangle{.x = x, .y = y, .width = width, .height = height, .colour = colour});
}

void line(LwPdfDocument* d, double x1, double y1, double x2, double y2, double width, LwPdfColour colour) {
    queue(d, Line{.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .width = width, .colour = colour});
}

int close_document(LwPdfDocument* d, char* error, unsigned long error_size) {
    {
        const std::lock_guard lock(d->mutex);
        d->closing = true;
        d->changed.notify_all();
    }
    d->drawer.join();
    cairo_destroy(d->cr);
    d->cr = nullptr;
    cairo_surface_finish(d->surface);
    const cairo_status_t status = cairo_surface_status(d->surface);
    const bool flushed = flush_out(d);
    if (close(d->fd) != 0 && flushed) {
        d->write_error = errno;
    }
    d->fd = -1;
    const bool written = d->write_error == 0 && status == CAIRO_STATUS_SUCCESS;
    if (!written) {
        say(error, error_size,
            d->write_error != 0 ? std::strerror(d->write_error) : cairo_status_to_string(status));
    }
    free_document(d);
    return written ? 1 : 0;
}

constexpr LwPdfApi kApi{
    .version = kLwPdfApiVersion,
    .open = open_document,
    .end_page = end_page,
    .characters = characters,
    .fill_rectangle = fill_rectangle,
    .line = line,
    .close = close_document,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LwPdfApi* lw_pdf_api(void) { return &kApi; }
