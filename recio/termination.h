// The ends of a run: the stop message, failure reports and the exit hook.
// A failure never returns to its caller; it writes its report to standard
// error and ends the run with status 1 through the exit hook, which closes
// every connected unit so that each file keeps what was written to it.
#ifndef RECIO_TERMINATION_H_
#define RECIO_TERMINATION_H_

#include <string_view>

#include "recio/failures/failure_table.h"

namespace recio {

// Normal end: CR LF for a pending console line, "Stop - Program terminated."
// CR LF, then exit status 0 through the exit hook.
[[noreturn]] void stop_run();

// Failure report (failure_table.h): CR LF, "run-time error ", the failure
// number (e.g. "F6501"), the statement text with the file name for OPEN,
// READ, WRITE and CLOSE, the message, CR LF; then exit status 1 through the
// exit hook.
[[noreturn]] void fail_run(const Failure& failure, Statement statement,
                           std::string_view file_name);

// The report of a math routine or of the floating-point environment:
// "run-time error M6201: MATH" CR LF "- " message.
[[noreturn]] void fail_math(const Failure& failure);

// A case refused before its angle loop because it lies outside the tables:
// CR LF, the one-line reason, CR LF on standard error; status 1 through the
// exit hook.
[[noreturn]] void fail_case(std::string_view reason);

// For the record layer itself:

// True when the console's last record has not had its line ended yet.
bool console_line_pending();

// Writes a failure report to standard error, as fail_run does, and nothing
// else. The writes are raw and their results ignored: nothing in a report
// can fail the run again.
void write_failure_report(const Failure& failure, Statement statement,
                          std::string_view file_name);

// fail_run, except while the exit hook runs: then the failure is reported,
// the run will end with status 1, and the call returns so that the hook goes
// on closing the remaining units.
void fail_or_report(const Failure& failure, Statement statement,
                    std::string_view file_name);

}  // namespace recio

#endif  // RECIO_TERMINATION_H_
