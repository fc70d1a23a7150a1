// The edit descriptors of an output format, in the order they transfer
// items. A format is written in the program, never read from input: it holds
// A (a text item at its full length) and Fw.d (a fixed-point field), each
// with an optional repetition number, parenthesised groups with an optional
// repetition number, and commas and blanks between elements. Examples:
// "(A)", "(3A)", "(6(A,F7.4))", "(8F10.8)".
#ifndef RECIO_TEXT_FORMAT_WALKER_H_
#define RECIO_TEXT_FORMAT_WALKER_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace recio {

struct Descriptor {
  // malformed: the format breaks the rules above; the walk goes no further.
  enum class Kind { text, fixed, end_of_format, malformed };
  Kind kind = Kind::end_of_format;
  int width = 0;     // Fw.d: w
  int decimals = 0;  // Fw.d: d
};

class FormatWalker {
 public:
  explicit FormatWalker(std::string_view format);

  // The next descriptor that transfers an item. Where the format is used up
  // it returns end_of_format, and the walk starts again from the beginning.
  Descriptor next();
  bool malformed() const { return malformed_; }

 private:
  struct Group {
    std::size_t start = 0;  // the first character inside the parenthesis
    int remaining = 0;      // passes still to make, this one included
  };

  Descriptor step();
  void skip_separators();
  int number();
  Descriptor descriptor();
  // The end of the innermost group: repeat it, or leave it. Returns true at
  // the end of the whole format.
  bool close_group();

  std::string_view format_;
  std::size_t first_ = 0;  // the first character inside the outer parenthesis
  std::size_t at_ = 0;
  bool malformed_ = false;
  std::array<Group, 8> groups_{};
  std::size_t depth_ = 0;  // groups open inside the outer parentheses
  Descriptor repeated_;
  int repeats_left_ = 0;
};

}  // namespace recio

#endif  // RECIO_TEXT_FORMAT_WALKER_H_
