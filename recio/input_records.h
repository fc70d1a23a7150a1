// The input records of a unit, cut out of its buffered reads: a record ends
// at LF, its data also at a CR (the bytes after the CR up to the LF are
// skipped), and the last record of the data needs no LF.
#ifndef RECIO_INPUT_RECORDS_H_
#define RECIO_INPUT_RECORDS_H_

#include <cstddef>
#include <string>

#include "recio/record_source.h"

namespace recio {

struct UnitRecord;

class InputRecords final : public RecordSource {
 public:
  explicit InputRecords(UnitRecord& unit) : unit_(unit) {}

  int peek() override;
  void advance() override;

  // Forgets where reading stood, for a unit that starts writing.
  void reset();

 private:
  // Makes a byte available in the buffer; false at the end of the data or
  // when the read failed (then failed_ is set).
  bool available();
  // Refills the buffer from the unit's stream; the count of bytes, 0 at the
  // end of the data, or -1 when the system refused the read.
  long refill();
  void skip_rest_of_record();

  UnitRecord& unit_;
  bool record_started_ = false;  // a byte of the current record was taken
  bool failed_ = false;          // stays set: the unit cannot be read on
  std::string console_line_;  // the rest of a line read from standard input
};

}  // namespace recio

#endif  // RECIO_INPUT_RECORDS_H_
