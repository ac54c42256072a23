#include "pdf/paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <utility>

namespace pdf {

namespace {
constexpr int kLetterHeightMm = 279;
}

PageSize page_size(Paper paper, bool landscape) {
    PageSize size = paper == Paper::kLetter ? PageSize{.width = 612, .height = 792}
                                            : PageSize{.width = 595.276, .height = 841.89};
    if (landscape) {
        std::swap(size.width, size.height);
    }
    return size;
}

Paper locale_paper() {
    // The environment's LC_PAPER, without changing the program's locale.
    const locale_t paper_locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (paper_locale == static_cast<locale_t>(nullptr)) {
        return Paper::kA4;
    }
    // glibc gives the height as a 32-bit word in the pointer's place; the
    // rest of the pointer is not part of it.
    constexpr std::uintptr_t kWord = 0xFFFFFFFFU;
    const auto height =
        reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, paper_locale)) & kWord;
    freelocale(paper_locale);
    return height == kLetterHeightMm ? Paper::kLetter : Paper::kA4;
}

}  // namespace pdf
