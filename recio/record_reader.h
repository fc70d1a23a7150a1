// Reading text records: a record is the bytes up to the next LF; a CR ends
// its data too (the bytes after it up to the LF are skipped); the last record
// needs no LF.
#ifndef RECIO_RECORD_READER_H_
#define RECIO_RECORD_READER_H_

#include <cstddef>

namespace recio {

enum class EndStatus { read, ended };

// Reads the next record of the unit into `field` of `length` characters,
// format "(A)": a shorter record is filled up with blanks, a longer one cut.
// With end allowed, the end of the file returns ended without a report;
// otherwise it is F6501. A failed read is F6500 either way. Both failures
// end the run.
EndStatus read_text(int unit, char* field, std::size_t length,
                    bool end_allowed);

// The failure of a read of the unit that met `met`, RecordSource::kEndOfFile
// (F6501) or RecordSource::kReadFailed (F6500), with statement READ.
[[noreturn]] void fail_read(int unit, int met);

}  // namespace recio

#endif  // RECIO_RECORD_READER_H_
