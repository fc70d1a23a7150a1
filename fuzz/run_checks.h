// What every run of the programs must leave, whatever its control file and
// whatever the file system did: checks that return a description of the
// first thing wrong, or an empty string, so that fuzz targets and tests can
// both use them.
#ifndef FUZZ_RUN_CHECKS_H_
#define FUZZ_RUN_CHECKS_H_

#include <string>
#include <string_view>

namespace fuzz {

// Standard error of a failed run: one or more failure reports, each
//   CR LF "run-time error " number statement-text ... CR LF
// with a failure number that the failure table gives to its statement
// (recio/failures/failure_table.h), or the one-line refusal of a case outside
// the tables.
std::string report_problem(std::string_view err);

// The end of a run: status 0 with no report and standard output ending with
// the stop line (and the CR LF of the exit hook when a console line was
// open), or status 1 with well-formed reports at the end of standard error.
// Standard error may begin with the records of a table written to the
// device ERR.
std::string ending_problem(int status, std::string_view out,
                           std::string_view err);

// An output file of a case: whole records of 80 characters, each followed by
// CR LF (the title and the table records alike).
std::string records_problem(std::string_view file);

}  // namespace fuzz

#endif  // FUZZ_RUN_CHECKS_H_
