#pragma once
// The job book carried between the stores as the six job files: read from
// the files of a directory, written as a rebuild leaves them. lwtool
// migrate uses it both ways; with the job book on a database server the
// back-up writes the six files of it for floppies and archives, the
// restore reads them back, and the close-out makes its JOBS.BAK of them.
#include <string>

#include "base/status.h"
#include "data/pg_store.h"

namespace data {

// Whether the job book is the six files of the data directory (the key
// files are the store installed).
bool job_book_in_data_dir();

// Whether a file name is one of the six job files', in any case.
bool is_job_file(const std::string& name);

// The lines of the six key files open, in their record order (the order a
// rebuild keeps), and the history months, whatever store is installed.
// "" when read, else why not.
std::string read_job_files(JobBook& book);

// The six files of the book written into the current directory, which
// holds none, as a rebuild leaves them: the lines in their order, the
// indexes and the history made again from them, and then what the history
// holds beyond the lines posted to it. Needs the index manager started and
// no key files open; leaves them closed. "" when written, else why not.
std::string write_job_files(const JobBook& book);

// The job book of the database session open, as write_job_files writes it.
std::string write_job_files_of_database();

// The six files of the current directory, every one there and sound (as
// the start-up reads them through), read into book. Needs the index
// manager started and no key files open; leaves them closed.
std::string read_job_files_of_dir(JobBook& book);

// JOBS.BAK's kind of copy: the job lines' data file (Jobs.KTB) of the job
// book as it is now, written as target in the current directory. From the
// directory's Jobs.KTB on the key files, made from the database on a
// server.
[[nodiscard]] base::Status copy_job_lines_file(const std::string& target);

}  // namespace data
