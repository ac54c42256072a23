#pragma once
// The "Fiscal Year" dialog of the Preferences menu: the first month of the
// fiscal year, the name of the fiscal year that begins in this calendar year,
// and the default job letter of new job numbers.
namespace prefs {

// Edits the in-memory configuration (first month, fiscal-year offset, job
// letter) and the current fiscal year as each field is left. Returns the key
// that ended it: F1 (-59) when accepted, Esc (27) or F2 (-60) when
// cancelled; the caller keeps or throws away the changes by that key.
int run_fiscal_year_dialog();

}  // namespace prefs
