#pragma once
// File / Year-end Close-out: the dialog that asks for the year, whether
// pending jobs stay and whether the removed jobs are listed, and the run
// that backs Jobs.KTB up to JOBS.BAK and removes the old jobs.
//
// A job (its line 0 and every continuation line) is removed when its line
// 0's bid-date year is above 0 and not after the chosen year, unless the
// line 0 has status "Y" (won, not completed: never removed) or "P" while
// pending jobs stay. Lines without a date never qualify on their own; the
// monthly history keeps what the removed jobs posted. The copy of Jobs.KTB
// replaces JOBS.BAK only when a job is removed.
namespace maint {

void run_year_end_closeout();

}  // namespace maint
