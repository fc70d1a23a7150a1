// The parts of the termination layer that the record layer uses inside
// itself.
#ifndef RECIO_FAILURE_REPORT_H_
#define RECIO_FAILURE_REPORT_H_

#include <string_view>

#include "recio/termination.h"

namespace recio {

// True when the console's last record has not had its line ended yet.
bool console_line_pending();

// Writes a failure report to standard error, as fail_run does, and nothing
// else. The writes are raw and their results ignored: nothing in a report
// can fail the run again.
void write_failure_report(std::string_view number, Statement statement,
                          std::string_view file_name,
                          std::string_view message);

// fail_run, except while the exit hook runs: then the failure is reported,
// the run will end with status 1, and the call returns so that the hook goes
// on closing the remaining units.
void fail_or_report(std::string_view number, Statement statement,
                    std::string_view file_name, std::string_view message);

}  // namespace recio

#endif  // RECIO_FAILURE_REPORT_H_
