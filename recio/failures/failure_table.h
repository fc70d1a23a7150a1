// Every failure a run reports: its number, the statements whose report gives
// it, and its message. The report of a failure is
//   CR LF "run-time error " number, the statement's text (statement_text),
//   for OPEN, READ, WRITE and CLOSE the file name and ")" CR LF, "- "
//   message CR LF
// (termination.h writes it). The units, the readers, the writer, the file
// names, the floating-point environment and the checked math take their
// failures from here, and the checks of whole runs read the table: adding or
// rewording a failure is done here alone.
#ifndef RECIO_FAILURES_FAILURE_TABLE_H_
#define RECIO_FAILURES_FAILURE_TABLE_H_

#include <initializer_list>
#include <span>
#include <string_view>

namespace recio {

// The statement a failure report names.
enum class Statement { open, read, write, close, math, memory };

inline constexpr Statement kStatements[] = {
    Statement::open,  Statement::read, Statement::write,
    Statement::close, Statement::math, Statement::memory};

// What the report writes after the failure number: ": OPEN(", ": READ(",
// ": WRITE(", ": CLOSE(" (the file name follows), ": MATH" CR LF "- " and,
// for memory, CR LF "- " (the message follows).
std::string_view statement_text(Statement statement);

class Failure {
 public:
  constexpr Failure() = default;
  constexpr Failure(std::string_view number,
                    std::initializer_list<Statement> statements,
                    std::string_view message)
      : number(number), message(message) {
    for (Statement s : statements) statements_ |= bit(s);
  }

  // True when a report of `statement` may give this failure.
  constexpr bool reported_by(Statement statement) const {
    return (statements_ & bit(statement)) != 0;
  }

  bool operator==(const Failure&) const = default;

  std::string_view number;   // "F6416", "M6201", ...; empty for no failure
  std::string_view message;  // the last line of the report

 private:
  static constexpr unsigned bit(Statement s) {
    return 1u << static_cast<unsigned>(s);
  }
  unsigned statements_ = 0;
};

// OPEN: a unit that cannot be connected.
inline constexpr Failure kNameNotAcceptable{
    "F6412", {Statement::open}, "file name not acceptable"};
inline constexpr Failure kNoSuchDevice{
    "F6412", {Statement::open}, "no such device on this system"};
inline constexpr Failure kConnectedToAnotherUnit{
    "F6413", {Statement::open}, "file already connected to another unit"};
inline constexpr Failure kOpenAccessDenied{
    "F6414", {Statement::open}, "access denied"};
// Failures of opening outside the others (no space for a new directory
// entry, a device error) are refusals of access too.
inline constexpr Failure kCannotOpenFile{
    "F6414", {Statement::open}, "cannot open file"};
inline constexpr Failure kFileExists{
    "F6415", {Statement::open}, "file already exists"};
inline constexpr Failure kFileNotFound{
    "F6416", {Statement::open}, "file not found"};
inline constexpr Failure kTooManyOpenFiles{
    "F6417", {Statement::open}, "too many open files"};

// WRITE, and CLOSE for the bytes a unit still holds. A unit that is written
// and then read writes its bytes out for the READ; the programs never read a
// unit they write.
inline constexpr Failure kWriteAccessDenied{
    "F6421", {Statement::write, Statement::close}, "access denied"};
inline constexpr Failure kWriteRefused{"F6421",
                                       {Statement::write, Statement::close},
                                       "write refused by the system"};
inline constexpr Failure kUnitNotConnected{
    "F6421", {Statement::write}, "unit not connected"};
inline constexpr Failure kDiskFull{
    "F6422", {Statement::write, Statement::close}, "disk full"};

// READ: the records and the values read from them. The end of standard input
// while a file name is asked for is the end of file of OPEN.
inline constexpr Failure kInvalidInteger{
    "F6101", {Statement::read}, "invalid INTEGER"};
inline constexpr Failure kRealUnderflow{
    "F6102", {Statement::read}, "REAL math underflow"};
inline constexpr Failure kInvalidReal{
    "F6103", {Statement::read}, "invalid REAL"};
inline constexpr Failure kRealOverflow{
    "F6104", {Statement::read}, "REAL math overflow"};
inline constexpr Failure kFileReadError{
    "F6500", {Statement::read}, "error reading file"};
inline constexpr Failure kEndOfFileEncountered{
    "F6501", {Statement::read, Statement::open}, "end of file encountered"};
inline constexpr Failure kZeroRepetition{
    "F6502", {Statement::read}, "zero repetition factor"};
inline constexpr Failure kMultipleRepeat{
    "F6503", {Statement::read}, "multiple repeat field"};
inline constexpr Failure kInvalidString{
    "F6504", {Statement::read}, "invalid string in list-directed input"};

// No memory for a unit.
inline constexpr Failure kInsufficientMemory{
    "F6700", {Statement::memory}, "insufficient memory"};

// MATH: the floating-point environment.
inline constexpr Failure kInvalidOperation{
    "M6101", {Statement::math}, "floating-point error: invalid"};
inline constexpr Failure kDivideByZero{
    "M6103", {Statement::math}, "floating-point error: divide by zero"};
inline constexpr Failure kOverflow{
    "M6104", {Statement::math}, "floating-point error: overflow"};

// MATH: the math routines, each classifying its own faults.
inline constexpr Failure kSqrtDomain{
    "M6201", {Statement::math}, "sqrt: DOMAIN error"};
inline constexpr Failure kAsinDomain{
    "M6201", {Statement::math}, "asin: DOMAIN error"};
inline constexpr Failure kExpDomain{
    "M6201", {Statement::math}, "exp: DOMAIN error"};
inline constexpr Failure kPowDomain{
    "M6201", {Statement::math}, "**: DOMAIN error"};
inline constexpr Failure kPowSingularity{
    "M6202", {Statement::math}, "**: SING error"};
inline constexpr Failure kExpOverflow{
    "M6203", {Statement::math}, "exp: OVERFLOW error"};
inline constexpr Failure kPowOverflow{
    "M6203", {Statement::math}, "**: OVERFLOW error"};
inline constexpr Failure kSinTotalLoss{
    "M6205", {Statement::math}, "sin: TLOSS error"};
inline constexpr Failure kCosTotalLoss{
    "M6205", {Statement::math}, "cos: TLOSS error"};

// Every failure above.
std::span<const Failure> all_failures();

}  // namespace recio

#endif  // RECIO_FAILURES_FAILURE_TABLE_H_
