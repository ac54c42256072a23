#include "reporting/report_pdf.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"
#include "reporting/report_channel.h"

namespace reporting {

namespace {

constexpr double kMargin = 36;  // half an inch round the page
constexpr double kPointsPerInch = 72;
constexpr double kLargestRow = 12;  // six lines to the inch, as a printer feeds them
constexpr double kBaseline = 0.78;  // of a row, from its top
constexpr double kBandGap = 12;
constexpr int kNarrowPitch = 10;
constexpr int kWidePitch = 17;
constexpr char kMarkStart = '\x1d';
constexpr char kMarkEnd = '\x1e';
constexpr std::size_t kBlanksAsGlyphs = 4;  // the widest run of blanks drawn

struct Cell {
    unsigned char c = ' ';
    bool bold = false;
};

}  // namespace

// One pass over the bytes: the line being built, the page's row, and the
// drawing of each line when it ends.
class PageWriter {
public:
    PageWriter(pdf::Document& document, const ReportPdfLayout& layout)
        : document_(document), layout_(layout), page_(page_geometry(layout)) {
        codes_ = layout.other_codes;
        codes_.push_back(layout.emphasis_on);
        codes_.push_back(layout.emphasis_off);
        std::erase_if(codes_, [](const std::string& c) { return c.empty(); });
        // The longest first, so a code that begins another is not taken for it.
        std::sort(codes_.begin(), codes_.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const std::string& c : codes_) {
            starts_code_[static_cast<unsigned char>(c.front())] = true;
        }
    }

    void write(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (starts_code_[b]) {
                if (const std::size_t n = take_code(bytes.substr(i)); n > 0) {
                    i += n;
                    continue;
                }
            }
            if (bytes[i] == kMarkStart) {
                const std::size_t end = bytes.find(kMarkEnd, i);
                if (end != std::string_view::npos) {
                    marks_.emplace_back(bytes.substr(i + 1, end - i - 1));
                    i = end + 1;
                    continue;
                }
            }
            put(b);
            ++i;
        }
    }

    void finish() {
        if (!line_.empty() || !marks_.empty()) {
            end_line();
        }
        if (drawn_on_page_) {
            end_page();
        }
    }

private:
    std::size_t take_code(std::string_view rest) {
        for (const std::string& c : codes_) {
            if (rest.starts_with(c)) {
                if (c == layout_.emphasis_on) {
                    bold_ = true;
                } else if (c == layout_.emphasis_off) {
                    bold_ = false;
                }
                return c.size();
            }
        }
        return 0;
    }

    void put(unsigned char b) {
        switch (b) {
            case '\r':
                column_ = 0;
                return;
            case '\n':
                end_line();
                return;
            case '\f':
                if (!line_.empty() || !marks_.empty()) {
                    end_line();
                }
                end_page();
                return;
            default:
                break;
        }
        if (b < ' ') {
            return;  // a printer control character: nothing on the page
        }
        if (column_ >= line_.size()) {
            line_.resize(column_ + 1);
        }
        line_[column_++] = Cell{.c = b, .bold = bold_};
    }

    void end_page() {
        draw_page_text();
        pdf::end_page(document_);
        row_ = 0;
        column_ = 0;
        drawn_on_page_ = false;
    }

    void end_line() {
        if (row_ >= page_.rows) {
            end_page();  // past the foot of the sheet: on to the next one
        }
        draw_line();
        for (const std::string& mark : marks_) {
            if (layout_.draw_mark) {
                layout_.draw_mark(document_, page_, row_, mark);
            }
        }
        drawn_on_page_ = true;
        marks_.clear();
        line_.clear();
        column_ = 0;
        ++row_;
    }

    // The line's characters, each on its cell, kept for the page: a page's
    // characters go out in one text a face. Blanks are left out, except a
    // run of a few between two characters, which goes in the face of the one
    // after it: cairo writes a blank's glyph faster than the jump over it.
    void draw_line() {
        const double baseline = row_baseline(page_, row_);
        std::size_t next = 0;  // the first column not drawn yet
        for (std::size_t i = 0; i < line_.size(); ++i) {
            if (line_[i].c == ' ') {
                continue;
            }
            std::vector<LwPdfCharacter>& text = on_page_[line_[i].bold ? 1 : 0];
            for (std::size_t c = next > 0 && i - next <= kBlanksAsGlyphs ? next : i; c <= i; ++c) {
                text.push_back(
                    LwPdfCharacter{.x = page_.left + page_.cell * static_cast<double>(c),
                                   .y = baseline,
                                   .code = static_cast<unsigned int>(base::unicode_of(line_[c].c))});
            }
            next = i + 1;
        }
    }

    void draw_page_text() {
        for (std::size_t face = 0; face < on_page_.size(); ++face) {
            pdf::characters(document_, on_page_[face], page_.cell, page_.face, face == 1);
            on_page_[face].clear();
        }
    }

    pdf::Document& document_;
    const ReportPdfLayout& layout_;
    const PageGeometry page_;
    std::vector<std::string> codes_;
    std::array<bool, 256> starts_code_{};
    std::vector<Cell> line_;
    std::vector<std::string> marks_;
    std::array<std::vector<LwPdfCharacter>, 2> on_page_;  // regular, bold
    std::size_t column_ = 0;
    int row_ = 0;
    bool bold_ = false;
    bool drawn_on_page_ = false;
};

PageGeometry page_geometry(const ReportPdfLayout& layout) {
    PageGeometry g;
    g.size = pdf::page_size(layout.paper, layout.text.landscape);
    g.columns = std::max(layout.columns, 1);
    const int pitch = layout.text.characters_per_inch > 0 ? layout.text.characters_per_inch
                      : layout.columns > kNarrowColumns   ? kWidePitch
                                                          : kNarrowPitch;
    const double band = layout.band_width > 0 ? layout.band_width + kBandGap : 0;
    const double usable = g.size.width - 2 * kMargin - band;
    // A form wider than the sheet at its pitch is set closer, as a printer's
    // condensed mode would.
    g.cell = std::min(kPointsPerInch / pitch, usable / g.columns);
    // The margin a whole number of columns, so that the page's text reads
    // back on a grid of the pitch from the sheet's edge.
    g.margin_columns = static_cast<int>((kMargin + (usable - g.cell * g.columns) / 2) / g.cell);
    g.left = g.cell * g.margin_columns;
    g.band_left = g.left + g.cell * g.columns + kBandGap;
    g.band_width = layout.band_width;
    const double tall = g.size.height - 2 * kMargin;
    g.row = std::min(kLargestRow, tall / (std::max(layout.text.lines_per_page, 1) + kHeadingRows));
    g.rows = static_cast<int>(tall / g.row);
    // The face as tall as the line, whatever the pitch: a condensed pitch
    // keeps its height, as on a printer, and the lines read back one by one.
    g.face = g.row;
    g.top = kMargin;
    return g;
}

double row_baseline(const PageGeometry& page, int row) { return page.top + (row + kBaseline) * page.row; }

std::string pdf_mark_bytes(std::string_view mark) {
    std::string bytes(1, kMarkStart);
    bytes += mark;
    bytes += kMarkEnd;
    return bytes;
}

ReportPdf::ReportPdf() = default;
ReportPdf::~ReportPdf() = default;

pdf::Result open_report_pdf(const ReportPdfLayout& layout, const std::string& path, ReportPdf& pdf) {
    pdf.layout = layout;
    if (pdf::Result r = pdf::open_document(path, layout.title,
                                           pdf::page_size(layout.paper, layout.text.landscape), pdf.document);
        !r.ok) {
        return r;
    }
    pdf.pages = std::make_unique<PageWriter>(pdf.document, pdf.layout);
    return {};
}

void add_report_bytes(ReportPdf& pdf, std::string_view bytes) { pdf.pages->write(bytes); }

pdf::Result close_report_pdf(ReportPdf& pdf) {
    pdf.pages->finish();
    return pdf::close_document(pdf.document);
}

pdf::Result write_report_pdf(std::string_view bytes, const ReportPdfLayout& layout, const std::string& path) {
    ReportPdf pdf;
    if (pdf::Result r = open_report_pdf(layout, path, pdf); !r.ok) {
        return r;
    }
    add_report_bytes(pdf, bytes);
    return close_report_pdf(pdf);
}

pdf::Paper pdf_paper(const data::Settings& s) {
    if (!s.paper) return pdf::locale_paper();
    return *s.paper == data::Paper::kA4 ? pdf::Paper::kA4 : pdf::Paper::kLetter;
}

}  // namespace reporting
