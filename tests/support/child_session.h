#pragma once
// Another Ledgerwick session on the same database, in a process of its own:
// it joins the job book through the program's own store and makes, when
// asked, the saves it was given, each committed before run() returns. It
// must start before this process opens its own session (a child would
// otherwise share that connection).
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "base/status.h"

namespace test_support {

class ChildSession {
public:
    using Save = std::function<base::Status()>;
    ChildSession(const std::string& conninfo, std::vector<Save> saves);
    ~ChildSession();
    ChildSession(const ChildSession&) = delete;
    ChildSession& operator=(const ChildSession&) = delete;

    // "" once the child has joined, else why not.
    const std::string& problem() const { return problem_; }
    // Makes save n in the child; its status (kGeneralFailure when the child
    // is gone).
    base::Status run(std::size_t n);

private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string problem_;
};

// Waits, at most about 5 s, until this process's session has news of the
// other sessions to take (their saves told on its connection).
bool news_arrives();

}  // namespace test_support
