#include "recio/io_failures.h"

#include "recio/termination.h"
#include "recio/unit_record.h"

namespace recio {

namespace {

struct Report {
  std::string_view number;
  std::string_view message;
};

Report open_report(Status cause) {
  switch (cause) {
    case Status::not_found:
      return {"F6416", "file not found"};
    case Status::access_denied:
      return {"F6414", "access denied"};
    case Status::exists:
      return {"F6415", "file already exists"};
    case Status::bad_name:
      return {"F6412", "file name not acceptable"};
    case Status::too_many_open:
      return {"F6417", "too many open files"};
    default:
      // Failures outside the table (no space for a new directory entry, a
      // device error) are refusals of access too.
      return {"F6414", "cannot open file"};
  }
}

Report write_report(Status cause) {
  switch (cause) {
    case Status::disk_full:
      return {"F6422", "disk full"};
    case Status::access_denied:
      return {"F6421", "access denied"};
    default:
      return {"F6421", "write refused by the system"};
  }
}

}  // namespace

void fail_open(Status cause, std::string_view name) {
  Report report = open_report(cause);
  fail_run(report.number, Statement::open, name, report.message);
}

void write_refused(const UnitRecord& u, Statement statement, Status status) {
  bool failure = u.kind == UnitKind::file || status == Status::disk_full ||
                 status == Status::access_denied;
  if (!failure) return;
  Report report = write_report(status);
  fail_or_report(report.number, statement, u.name, report.message);
}

void fail_memory() {
  fail_run("F6700", Statement::memory, "", "insufficient memory");
}

}  // namespace recio
