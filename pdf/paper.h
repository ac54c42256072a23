#pragma once
// The paper a PDF's pages have: US Letter or A4, upright or on its side.
namespace pdf {

enum class Paper { kLetter, kA4 };

struct PageSize {
    double width = 0;  // points
    double height = 0;
};

PageSize page_size(Paper paper, bool landscape);

// The locale's paper (LC_PAPER): Letter where its pages are 279 mm high,
// A4 everywhere else.
Paper locale_paper();

}  // namespace pdf
