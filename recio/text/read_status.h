// The outcome of reading values from input records, for the readers that
// report instead of ending the run: ok, or the failure number and message
// that the READ report of the failure gives.
#ifndef RECIO_TEXT_READ_STATUS_H_
#define RECIO_TEXT_READ_STATUS_H_

#include <string_view>

namespace recio {

struct ReadStatus {
  std::string_view number;   // "F6103" and so on; empty when the read is ok
  std::string_view message;  // one line naming the failure

  bool ok() const { return number.empty(); }
  bool operator==(const ReadStatus&) const = default;
};

inline constexpr ReadStatus kReadOk{};
inline constexpr ReadStatus kFileReadError{"F6500", "error reading file"};
inline constexpr ReadStatus kEndOfFileEncountered{"F6501",
                                                  "end of file encountered"};
inline constexpr ReadStatus kInvalidInteger{"F6101", "invalid INTEGER"};
inline constexpr ReadStatus kRealUnderflow{"F6102", "REAL math underflow"};
inline constexpr ReadStatus kInvalidReal{"F6103", "invalid REAL"};
inline constexpr ReadStatus kRealOverflow{"F6104", "REAL math overflow"};
inline constexpr ReadStatus kZeroRepetition{"F6502", "zero repetition factor"};
inline constexpr ReadStatus kMultipleRepeat{"F6503", "multiple repeat field"};
inline constexpr ReadStatus kInvalidString{
    "F6504", "invalid string in list-directed input"};

}  // namespace recio

#endif  // RECIO_TEXT_READ_STATUS_H_
