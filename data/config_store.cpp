#include "data/config_store.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "data/config_record.h"
#include "os/file_services.h"

namespace data {

using base::Status;

namespace {

constexpr std::string_view kConfigFileName = "Config.KTB";

const ConfigStore* installed = nullptr;

// Reads the file's first `limit` bytes. Returns kOk or the DOS error.
Status read_start(std::string_view name, std::uint64_t limit, std::string& out) {
    int fd = -1;
    std::uint64_t size = 0;
    if (const Status rc = os::open_file(name, 0, fd, size); rc != Status::kOk) {
        return rc;
    }
    out.assign(static_cast<std::size_t>(std::min(size, limit)), '\0');
    const Status rc = out.empty() ? Status::kOk : os::read_at(fd, 0, out.data(), out.size());
    // The file was only read: a failed close loses nothing.
    base::ignore_status(os::close_file(fd));
    return rc;
}

Status read_file(std::string& record) { return read_start(kConfigFileName, kConfigRecordSize, record); }

Status write_file(const std::string& record) {
    const Status made = os::create_new(kConfigFileName);
    if (made != Status::kOk && made != Status::kDosFileExists) {
        return made;
    }
    int fd = -1;
    std::uint64_t size = 0;
    Status rc = os::open_file(kConfigFileName, 1, fd, size);
    if (rc == Status::kOk) {
        rc = os::write_at(fd, 0, record.data(), record.size());
        if (rc == Status::kOk) {
            rc = os::commit(fd);
        }
        const Status closed = os::close_file(fd);
        if (rc == Status::kOk) {
            rc = closed;
        }
    }
    // A file made just now and not written whole would be read as a short
    // configuration at the next start: it goes again, and the write's error
    // is the one to report.
    if (rc != Status::kOk && made == Status::kOk) {
        base::ignore_status(os::delete_file(kConfigFileName));
    }
    return rc;
}

std::string dos_error_text(Status rc) { return " (DOS error " + base::to_string(rc) + ")"; }

}  // namespace

const ConfigStore& config_file_store() {
    static const ConfigStore store = {
        .name = "Config.KTB",
        .read = read_file,
        .write = write_file,
        .failure_text = dos_error_text,
    };
    return store;
}

void install_config_store(const ConfigStore& store) { installed = &store; }

const ConfigStore& config_store() { return installed ? *installed : config_file_store(); }

std::string config_problem(const std::string& what_failed, Status status) {
    return std::string(config_store().name) + " " + what_failed + config_store().failure_text(status);
}

}  // namespace data
