// Free-form (list-directed) reading of reals from a record source, reporting
// its failure instead of ending the run: the core of read_reals, for tests
// and fuzzing.
#ifndef RECIO_TEXT_FREE_FORM_READER_H_
#define RECIO_TEXT_FREE_FORM_READER_H_

#include <span>

#include "recio/text/read_status.h"
#include "recio/text/record_source.h"

namespace recio {

// Reads one value for each target in turn from `source`:
//  - values are separated by a comma, by blanks or tabs, or by a record end
//    (which counts as a blank; blank records are skipped); a comma after a
//    blank-ended value, blanks between allowed, only completes that
//    separator;
//  - an empty value (a comma after a comma, a comma first, "r*" followed
//    directly by a separator) is null: the target keeps its value;
//  - "r*value" gives the value to r targets, "r*" r null values;
//  - a slash ends the read, the value before it taken; the targets not
//    reached keep their values;
//  - each value is converted by convert_real (recio/text/real_conversion.h).
// After the last target the rest of the current record is skipped, so the
// next read starts with the next record.
//
// Returns kReadOk, or the first failure met: kEndOfFileEncountered (the data
// end before every target is served), kFileReadError, kInvalidReal (also for
// a value longer than 260 characters), kRealUnderflow, kRealOverflow,
// kInvalidInteger (a repeat count that is not an integer from 1 to
// 2147483647: "A*1", "1.5*2", "*3"), kZeroRepetition (a count below 1),
// kMultipleRepeat (a second "*" in a value, "2*3*4"), kInvalidString (a
// value beginning with an apostrophe, a quotation mark or "(").
// Targets served before a failure keep what they were given. The work is
// bounded by the number of targets plus the bytes read from the source.
ReadStatus read_free_form(RecordSource& source,
                          std::span<float* const> targets);

}  // namespace recio

#endif  // RECIO_TEXT_FREE_FORM_READER_H_
