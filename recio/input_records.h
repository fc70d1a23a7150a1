// The input records of a unit, cut out of its buffered reads: a record ends
// at LF, its data also at a CR (the bytes after the CR up to the LF are
// skipped), and the last record of the data needs no LF.
#ifndef RECIO_INPUT_RECORDS_H_
#define RECIO_INPUT_RECORDS_H_

#include <cstddef>

#include "recio/text/record_source.h"

namespace recio {

struct UnitRecord;

// The view of one read statement on a unit's input records; where reading
// stands is kept in the unit, from one statement to the next. Without a unit
// (one that is not connected) every read fails.
class InputRecords final : public RecordSource {
 public:
  explicit InputRecords(UnitRecord* unit) : unit_(unit) {}

  int peek() override;
  void advance() override;

 private:
  // Makes a byte available in the buffer; false at the end of the data or
  // when the read failed (then the unit's input is marked failed).
  bool available();
  // Refills the buffer from the unit's stream; the count of bytes, 0 at the
  // end of the data, or -1 when the system refused the read.
  long refill();
  void skip_rest_of_record();

  UnitRecord* unit_;
};

}  // namespace recio

#endif  // RECIO_INPUT_RECORDS_H_
