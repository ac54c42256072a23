#pragma once
// A data directory for the report tests: the six job files made in a
// temporary directory through the record operations, a dot-matrix printer
// whose control strings are visible letters after Esc, the owner "Ann Smith
// Building Co.", and the report written to a disk file there.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "base/status.h"
#include "data/config.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/pg_store.h"
#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "reporting/report_frame.h"
#include "support/temp_dir.h"

namespace report_test {

// A job line; money in cents.
struct Line {
    std::string code;
    std::string description;
    char status = ' ';
    std::int64_t bid_cents = 0;
    int month = 0;
    int day = 0;
    int year = 0;
    std::int64_t figures_cents[6] = {};  // estimated cost ... gross profit
};

inline base::Money cents(std::int64_t c) { return base::Money{c * 100}; }

inline data::JobRecord record_of(const Line& l) {
    data::JobRecord r;
    r.code = l.code;
    r.description = data::padded_text(l.description, data::kDescriptionSize);
    r.status = l.status;
    r.bid = cents(l.bid_cents);
    r.month = static_cast<std::int16_t>(l.month);
    r.day = static_cast<std::int16_t>(l.day);
    r.year = static_cast<std::int16_t>(l.year);
    r.estimated_cost = cents(l.figures_cents[0]);
    r.billed = cents(l.figures_cents[1]);
    r.costs = cents(l.figures_cents[2]);
    r.payments = cents(l.figures_cents[3]);
    r.cost_to_complete = cents(l.figures_cents[4]);
    r.gross_profit = cents(l.figures_cents[5]);
    return r;
}

inline data::PrinterDefinition test_printer() {
    return {.type = data::PrinterType::kDotMatrix,
            .name = "Test",
            .id = "TEST01",
            .init_codes = "\x1B@" + std::string(13, ' '),
            .underline_on = "\x1B-1",
            .underline_off = "\x1B-0",
            .emphasis_on =
                "\x1B"
                "E",
            .emphasis_off =
                "\x1B"
                "F",
            .carriage_width = 8,
            .subtitle_on = "\x1BW1",
            .subtitle_off = "\x1BW0"};
}

inline data::FontDefinition test_font(std::string select) {
    return {
        .printer_id = "TEST01", .name = "Font", .pitch = 10, .hmi = 0.0F, .select_codes = std::move(select)};
}

class ReportFiles : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        data::reset_config();
        data::reset_settings();
        data::settings().owner_name = "Ann Smith Building Co.";
        data::program_config.lines_per_page = 55;
        data::active_printer = test_printer();
        data::active_font = test_font("\x1BP");
        ASSERT_EQ(keyfile::start_index_manager(3, 2), base::Status::kOk);
        ASSERT_EQ(data::open_job_files().status, base::Status::kOk);
    }
    void TearDown() override {
        base::ignore_status(data::close_job_files());
        base::ignore_status(keyfile::end_index_manager());
        data::reset_config();
        data::reset_settings();
    }

    void add(std::initializer_list<Line> lines) {
        for (const Line& l : lines) {
            ASSERT_EQ(data::add_line(record_of(l)), base::Status::kOk) << l.code;
        }
    }

    reporting::ReportSetting to_file(reporting::ReportDate today, reporting::ReportScreen screen = {}) const {
        return {.device_name = "REPORT.TXT",
                .screen = std::move(screen),
                .owner_name = data::settings().owner_name,
                .today = today};
    }

    std::string written() const { return test_support::read_file(dir / "REPORT.TXT"); }
};

// The report files with fiscal year 1994 from July 1993 (first month 7,
// offset 1), and the job book back on the key files after each test.
class FiscalYearFromJuly : public ReportFiles {
protected:
    void SetUp() override {
        ReportFiles::SetUp();
        data::program_config.first_month = 7;
        data::program_config.fiscal_offset = 1;
    }
    void TearDown() override {
        data::close_pg_store();
        ReportFiles::TearDown();
    }
};

// The checked-in expected file of a report.
inline std::string golden(const std::string& name) {
    return test_support::read_file(std::string(LW_SOURCE_DIR) + "/tests/reporting/golden/" + name);
}

// Writes the bytes beside the build for a look when they differ.
inline void keep_actual(const std::string& name, const std::string& bytes) {
    std::ofstream(std::string(LW_BINARY_DIR) + "/" + name + ".actual", std::ios::binary) << bytes;
}

// Compares a report with its expected file byte for byte.
inline void expect_golden(const std::string& name, const std::string& bytes) {
    keep_actual(name, bytes);
    EXPECT_TRUE(bytes == golden(name)) << "differs from tests/reporting/golden/" << name << " (see "
                                       << LW_BINARY_DIR << "/" << name << ".actual)";
}

}  // namespace report_test
