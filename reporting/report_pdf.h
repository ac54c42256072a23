#pragma once
// The PDF form of a report: the bytes a disk file gets, laid on pages as
// the configured printer would print them. Line ends and form feeds place
// the lines and end the pages; the active printer's and font's control
// strings put nothing on the page, except that EmphasisOn and EmphasisOff
// switch the bold face on and off; every other character is the CP437
// character's Unicode glyph, on a monospace cell of the report's pitch.
// A report may draw on its rows through marks (send_pdf_mark) that only a
// PDF channel carries.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/settings.h"
#include "os/printer_port.h"
#include "pdf/document.h"
#include "pdf/paper.h"

namespace reporting {

// Where the lines stand on a page, in points from its top left corner.
struct PageGeometry {
    pdf::PageSize size{};
    double left = 0;         // of the first column
    int margin_columns = 0;  // left / cell, a whole number
    double top = 0;          // of the first row
    double cell = 0;         // the width of a column
    double row = 0;          // the height of a line
    double face = 0;         // the height of the face
    int rows = 0;            // the lines a page holds
    int columns = 0;
    double band_left = 0;  // of the band beside the columns, for the marks
    double band_width = 0;
};

// A mark's place: the page's geometry and the row the line stands on.
using MarkDrawer =
    std::function<void(pdf::Document& document, const PageGeometry& page, int row, std::string_view mark)>;

struct ReportPdfLayout {
    std::string title{};
    int columns = 0;
    // The pitch (0: 10 cpi, 17 for a wide report), the lines per page (above
    // 0), the side.
    os::TextLayout text{};
    pdf::Paper paper = pdf::Paper::kLetter;
    std::string emphasis_on{};  // trimmed control strings; empty ones are never matched
    std::string emphasis_off{};
    std::vector<std::string> other_codes{};
    double band_width = 0;  // points kept beside the columns for the marks
    MarkDrawer draw_mark{};
};

// The lines a page holds beyond the configured lines per page: the page
// heading, which the reports do not count.
inline constexpr int kHeadingRows = 10;

PageGeometry page_geometry(const ReportPdfLayout& layout);
// The baseline of a row's text.
double row_baseline(const PageGeometry& page, int row);

// The bytes of a mark: GS, the mark's text, RS. The mark's text holds no
// control character.
std::string pdf_mark_bytes(std::string_view mark);

class PageWriter;

// A PDF being written from a report's bytes as they come: each page is
// drawn once its last line is in.
struct ReportPdf {
    ReportPdfLayout layout{};
    pdf::Document document;
    std::unique_ptr<PageWriter> pages;

    ReportPdf();
    ~ReportPdf();
};

// Makes the PDF at host path `path`, its pages laid out by `layout`.
pdf::Result open_report_pdf(const ReportPdfLayout& layout, const std::string& path, ReportPdf& pdf);
// Lays the next bytes on the pages. A control string and a mark come whole
// in one piece.
void add_report_bytes(ReportPdf& pdf, std::string_view bytes);
// Ends the last line and page and writes the file out.
pdf::Result close_report_pdf(ReportPdf& pdf);

// Lays the report's bytes on pages and writes the PDF at host path `path`.
pdf::Result write_report_pdf(std::string_view bytes, const ReportPdfLayout& layout, const std::string& path);

// The paper of a PDF report: the setting's, else the locale's.
pdf::Paper pdf_paper(const data::Settings& s);

}  // namespace reporting
