#pragma once
// Puts a stand-in of the same name in front of a program on PATH for one
// test. The stand-in writes the arguments of each run to a log and then runs
// the real program with them, so a test sees exactly the argument vector a
// program was given.
#include <string>
#include <vector>

#include "scoped_env.h"
#include "temp_dir.h"

namespace test_support {

class LoggedProgram {
public:
    // name is looked up along PATH; throws when it is not there.
    explicit LoggedProgram(const std::string& name);
    // The arguments (without the program's name) of every run so far.
    std::vector<std::vector<std::string>> runs() const;

private:
    TempDir dir_;
    ScopedEnv path_;
};

}  // namespace test_support
