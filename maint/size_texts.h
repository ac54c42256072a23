#pragma once
// The figures of the back-up and restore windows as texts: sizes in "kb" and
// "Mb", the target disk's free space and capacity, the disks needed, the free
// memory.
#include <cstdint>
#include <string>

namespace maint {

// Digits of value laid into a picture of "#" places from the right
// (lay_into_picture); a value with more digits than the picture has places
// gets more places in front rather than being cut.
std::string number_text(const std::string& picture, std::uint64_t value);

// Bytes to back up: below 1,000 kB "585kb", else megabytes with one decimal,
// cut: "1.5Mb" ("2Mb", not "2.0Mb").
std::string bytes_text(std::uint64_t bytes);
// Free space: below 1,000 kB in the picture "###kb", else megabytes with one
// decimal, rounded.
std::string free_space_text(std::uint64_t free);
// "(empty disk)" when the disk is all free, else "(of 354k total)" or
// "(of 1.4Mb total)".
std::string capacity_text(std::uint64_t free, std::uint64_t total);
// One disk, plus one for every total by which the bytes exceed the free space.
std::uint64_t disks_needed(std::uint64_t bytes, std::uint64_t free, std::uint64_t total);
// "##" for a plain copy or a single disk, else "1 to ##": an archiver spans
// disks as it needs.
std::string disks_needed_text(std::uint64_t disks, bool archiver);
// The restore's disk: "354k disk", "1.4Mb disk".
std::string disk_size_text(std::uint64_t total);
// Bytes to restore: "#,###kb" below 1,000 kB, else "###.#Mb".
std::string restore_bytes_text(std::uint64_t bytes);
// Free memory in the picture "###,###"; from 1,000,000 bytes on, which the
// picture cannot hold, in megabytes: " 21,390M".
std::string memory_text(std::uint64_t bytes);

}  // namespace maint
