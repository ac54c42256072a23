#pragma once
// Permission tests: root may write anywhere, so a test that wants "may not"
// runs the code under test as an unprivileged user. When the tests run as
// root (as CI does) that is the user nobody, in a child process; otherwise
// it is the user running the tests, here.
#include <sys/types.h>

#include <functional>
#include <string>

namespace test_support {

bool running_as_root();

// The user the code under test runs as: nobody when root, else this user.
uid_t unprivileged_uid();
gid_t unprivileged_gid();

// Gives the path to the unprivileged user (a no-op when that is this user).
void give_to_unprivileged_user(const std::string& path);

// Runs what as the unprivileged user and returns what it returned.
std::string as_unprivileged_user(const std::function<std::string()>& what);

// The words that put a command under the unprivileged user ("" when that is
// this user), for commands run through a shell.
std::string unprivileged_command_prefix();

}  // namespace test_support
