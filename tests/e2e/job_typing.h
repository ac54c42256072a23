#pragma once
// Typing a job into the General Information list of a program in tmux, as
// a user does.
#include <string>

#include "tmux_session.h"

namespace e2e {

struct NewJob {
    std::string description = "";
    std::string status = "P";
    std::string bid = "1500";
    std::string estimated_cost = "";  // "" keeps what is proposed
    std::string bid_date = "";        // MMDDYYYY
};

// Ins, the number proposed, then each field up to the bid date, which is
// typed and left for the caller's Enter (the save).
void type_new_job_up_to_its_date(TmuxSession& t, const NewJob& job);

}  // namespace e2e
