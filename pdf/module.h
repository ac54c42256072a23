#pragma once
// Loading the PDF module (ledgerwick-pdf.so, which links cairo and pango)
// on the first PDF asked for: a program that writes none never loads those
// libraries. It lies beside the program in a build tree and under the
// library directory of an installed copy.
#include <string>
#include <vector>

#include "pdf/pdf_api.h"

namespace pdf {

// The files looked at, in order.
std::vector<std::string> module_files();

// The module's entry points; nullptr with the reason in `why` when no
// module can be loaded. Loaded once, kept to the end of the run.
const LwPdfApi* module_api(std::string& why);

}  // namespace pdf
