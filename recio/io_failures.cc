/*
 * Maps platform Status values to the failure reports of opening and writing, and hands them to the
 * termination calls together with the statement and the file name. The two switches are private to
 * this file, so each choice of report for a status is made in one place.
 */
#include "recio/io_failures.h"

#include "recio/termination.h"
#include "recio/unit_record.h"

namespace recio {

namespace {

const Failure& open_failure(Status cause) {
  switch (cause) {
    case Status::not_found:
      return kFileNotFound;
    case Status::access_denied:
      return kOpenAccessDenied;
    case Status::exists:
      return kFileExists;
    case Status::bad_name:
      return kNameNotAcceptable;
    case Status::too_many_open:
      return kTooManyOpenFiles;
    // Every other status, such as io_error or broken_pipe, becomes the general kCannotOpenFile.
    default:
      return kCannotOpenFile;
  }
}

const Failure& write_failure(Status cause) {
  switch (cause) {
    case Status::disk_full:
      return kDiskFull;
    case Status::access_denied:
      return kWriteAccessDenied;
    default:
      return kWriteRefused;
  }
}

}  // namespace

void fail_open(Status cause, std::string_view name) {
  fail_run(open_failure(cause), Statement::open, name);
}

void write_refused(const UnitRecord& u, Statement statement, Status status) {
  // For a unit that is not a file, a broken_pipe or io_error refusal leaves failure false, and the
  // bytes are dropped without a report.
  bool failure = u.kind == UnitKind::file || status == Status::disk_full ||
                 status == Status::access_denied;
  if (!failure) return;
  fail_or_report(write_failure(status), statement, u.name);
}

// A memory failure belongs to no unit, so the name passed is empty.
void fail_memory() { fail_run(kInsufficientMemory, Statement::memory, ""); }

}  // namespace recio
