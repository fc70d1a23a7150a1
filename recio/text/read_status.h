// The outcome of reading values from input records, for the readers that
// report instead of ending the run: ok, or the READ failure of the failure
// table that the report of the read gives.
#ifndef RECIO_TEXT_READ_STATUS_H_
#define RECIO_TEXT_READ_STATUS_H_

#include "recio/failures/failure_table.h"

namespace recio {

struct ReadStatus : Failure {
  constexpr ReadStatus() = default;
  constexpr ReadStatus(const Failure& failure) : Failure(failure) {}

  bool ok() const { return number.empty(); }
};

inline constexpr ReadStatus kReadOk{};

}  // namespace recio

#endif  // RECIO_TEXT_READ_STATUS_H_
