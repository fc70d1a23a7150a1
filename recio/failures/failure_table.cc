/*
 * Maps each Statement to the text a report writes after the failure number, and gathers the
 * failure constants into one static table that all_failures hands out as a span.
 */
#include "recio/failures/failure_table.h"

namespace recio {

std::string_view statement_text(Statement statement) {
  switch (statement) {
    case Statement::open:
      return ": OPEN(";
    case Statement::read:
      return ": READ(";
    case Statement::write:
      return ": WRITE(";
    case Statement::close:
      return ": CLOSE(";
    case Statement::math:
      return ": MATH\r\n- ";
    case Statement::memory:
      return "\r\n- ";
  }
  // Reached only for a value that is none of the six enumerators; such a statement writes no text.
  return "";
}

std::span<const Failure> all_failures() {
  // Static storage keeps the returned span valid for the whole run. A failure left out of this
  // list escapes the table test that checks each entry's number, statements, message and
  // uniqueness.
  static constexpr Failure kAll[] = {
      kNameNotAcceptable,  kNoSuchDevice,     kConnectedToAnotherUnit,
      kOpenAccessDenied,   kCannotOpenFile,   kFileExists,
      kFileNotFound,       kTooManyOpenFiles, kWriteAccessDenied,
      kWriteRefused,       kUnitNotConnected, kDiskFull,
      kInvalidInteger,     kRealUnderflow,    kInvalidReal,
      kRealOverflow,       kFileReadError,    kEndOfFileEncountered,
      kZeroRepetition,     kMultipleRepeat,   kInvalidString,
      kInsufficientMemory, kInvalidOperation, kDivideByZero,
      kOverflow,           kSqrtDomain,       kAsinDomain,
      kExpDomain,          kPowDomain,        kPowSingularity,
      kExpOverflow,        kPowOverflow,      kSinTotalLoss,
      kCosTotalLoss,
  };
  return kAll;
}

}  // namespace recio
