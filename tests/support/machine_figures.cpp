/*
 * Replaces the sources that os takes its disk and memory figures from while an object of the test
 * lives. Disk figures pass through a global that a plain function reads, and memory figures come
 * from files in a chosen directory. The destructors hand both sources back to os.
 */
#include "support/machine_figures.h"

#include "os/drives.h"
#include "os/memory_figures.h"
#include "support/temp_dir.h"

namespace test_support {

namespace {

struct Disk {
    std::uint64_t total = 0;
    std::uint64_t free = 0;
    base::Status status = base::Status::kOk;
};
Disk g_disk;

base::Status fixed_disk_space(const std::string&, std::uint64_t& total, std::uint64_t& free) {
    total = g_disk.total;
    free = g_disk.free;
    return g_disk.status;
}

}  // namespace

FixedDiskSpace::FixedDiskSpace(std::uint64_t total, std::uint64_t free, base::Status status) {
    // The figures are set before the function is installed, so it cannot report those of an
    // earlier object.
    g_disk = {.total = total, .free = free, .status = status};
    os::set_disk_space_source(fixed_disk_space);
}

FixedDiskSpace::~FixedDiskSpace() { os::set_disk_space_source(nullptr); }

FakeProc::FakeProc(const std::filesystem::path& dir) : dir_(dir) {
    std::filesystem::create_directories(dir_ / "self");
    os::set_proc_dir(dir_.string());
}

FakeProc::~FakeProc() { os::set_proc_dir(""); }

void FakeProc::set_free_memory_kb(std::uint64_t kb) const {
    // The figure is in units of 1024 bytes, as in the real file: 2048 stands for 2 MiB.
    write("meminfo", "MemAvailable: " + std::to_string(kb) + " kB\n");
}

void FakeProc::write(const std::string& name, const std::string& text) const {
    write_file(dir_ / name, text);
}

}  // namespace test_support
