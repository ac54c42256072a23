#pragma once
// The close-out, the rebuild and the restore change the whole job book:
// they run only while no other session is in, and keep new ones out until
// they are done. On the key files the directory's lock has done so already.
#include <functional>
#include <string>

namespace maint {

// Runs work with the job book held alone and releases it after; when it
// cannot be had, tells who else is in ("The close-out needs the job book
// to itself; also in: anna on office-pc (/dev/pts/3).") and runs nothing.
// what names the command: "close-out", "rebuild", "restore".
void run_with_job_book_alone(const std::string& what, const std::function<void()>& work);

}  // namespace maint
