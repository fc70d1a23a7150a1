// The failure reports of opening, writing and memory, with their numbers and
// messages in one place.
#ifndef RECIO_IO_FAILURES_H_
#define RECIO_IO_FAILURES_H_

#include <string_view>

#include "recio/platform/platform.h"
#include "recio/termination.h"

namespace recio {

struct UnitRecord;

// The open failure of `cause` for the trimmed name (statement OPEN).
[[noreturn]] void fail_open(Status cause, std::string_view name);

// A write the system refused. For a file every refusal is a failure, so that
// no bytes are lost without a report: disk full F6422, anything else F6421.
// A terminal fails the same way for disk full and access denied; any other
// refusal (its reader has gone away) drops the bytes and the run goes on.
// Returns after a failure only while the exit hook runs.
void write_refused(const UnitRecord& u, Statement statement, Status status);

// No memory for a unit record (F6700).
[[noreturn]] void fail_memory();

}  // namespace recio

#endif  // RECIO_IO_FAILURES_H_
