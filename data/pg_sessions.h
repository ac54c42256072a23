#pragma once
// Who is in on the job book on the server: the session's joining, the job
// book held alone, the edit locks of jobs, and the other sessions' saves.
#include <cstdint>
#include <string>

#include "base/status.h"

namespace data::pg {

// Joins the sessions on the connection: the session lock shared (and the
// job book alone again, when the session had it), the row that names the
// session to the others, the others' saves listened to, the edit locks it
// held taken again. "" when in, else why not, for the user.
std::string join_sessions();

// The JobStore procedures of the same names (data/job_store.h).
base::Status pg_hold_alone(std::string& others_in);
void pg_release_alone();
base::Status pg_lock_job_for_edit(const std::string& job_number, std::string& holder);
void pg_unlock_job(const std::string& job_number);
int pg_news_descriptor();
std::uint64_t pg_others_saves();

}  // namespace data::pg
