// Formatted output of records to a unit.
#ifndef RECIO_RECORD_WRITER_H_
#define RECIO_RECORD_WRITER_H_

#include <span>
#include <string_view>

namespace recio {

// An item of an output list: a text field, written at its full length, or a
// single-precision value.
struct Item {
  Item(std::string_view text) : is_text(true), text(text) {}
  Item(const char* text) : Item(std::string_view(text)) {}
  Item(float value) : is_text(false), value(value) {}
  bool is_text;
  std::string_view text;
  float value = 0.0f;
};

// Writes the items to the unit under `format`, one of "(A)", "(3A)",
// "(6(A,F7.4))" and "(8F10.8)", with format reversion when items remain at
// the end of the format. Failures end the run with a WRITE report.
void write_formatted(int unit, std::string_view format,
                     std::span<const Item> items);

}  // namespace recio

#endif  // RECIO_RECORD_WRITER_H_
