/*
 * Turns a format string into a stream of A and Fw.d descriptors, keeping a cursor, a stack of open
 * groups and a pending repeat between calls to next. A closing parenthesis repeats or leaves the
 * innermost group, or at the outer level returns end_of_format and rewinds to first_. Once any
 * step fails, every later call returns malformed.
 */
#include "recio/text/format_walker.h"

namespace recio {

namespace {

// A larger count, width or decimals makes number return -1, so "(99999A)" is malformed.
constexpr int kMaxNumber = 32767;

constexpr Descriptor kMalformed{Descriptor::Kind::malformed, 0, 0};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Adding 32 gives the ASCII lower-case letter, so "a" and "f" are accepted too.
bool is_letter(char c, char upper) { return c == upper || c == upper + 32; }

}  // namespace

FormatWalker::FormatWalker(std::string_view format) : format_(format) {
  skip_separators();
  if (at_ < format_.size() && format_[at_] == '(') {
    first_ = ++at_;
  } else {
    malformed_ = true;
  }
}

Descriptor FormatWalker::next() {
  if (!malformed_) {
    Descriptor d = step();
    if (d.kind != Descriptor::Kind::malformed) return d;
    malformed_ = true;
  }
  return kMalformed;
}

Descriptor FormatWalker::step() {
  if (repeats_left_ > 0) {
    --repeats_left_;
    return repeated_;
  }
  for (;;) {
    skip_separators();
    if (at_ >= format_.size()) return kMalformed;
    if (format_[at_] == ')') {
      if (close_group()) return {};
      continue;
    }
    int count = is_digit(format_[at_]) ? number() : 1;
    // Catches "0A" and overlarge counts, and a count with nothing after it.
    if (count < 1 || at_ >= format_.size()) return kMalformed;
    if (format_[at_] == '(') {
      // At most eight nested groups fit inside the outer parentheses.
      if (depth_ == groups_.size()) return kMalformed;
      ++at_;
      // remaining starts at the full count because the pass beginning now counts as one.
      groups_[depth_++] = Group{at_, count};
      continue;
    }
    repeated_ = descriptor();
    repeats_left_ = count - 1;
    return repeated_;
  }
}

bool FormatWalker::close_group() {
  if (depth_ == 0) {
    // Format reversion: the items that remain start a new record under the
    // format from its beginning.
    at_ = first_;
    return true;
  }
  Group& group = groups_[depth_ - 1];
  // For "6(A,F7.4)" five closings jump back to start; the sixth pops the group and steps past ")".
  if (--group.remaining > 0) {
    at_ = group.start;
  } else {
    --depth_;
    ++at_;
  }
  return false;
}

Descriptor FormatWalker::descriptor() {
  char letter = format_[at_++];
  if (is_letter(letter, 'A')) return {Descriptor::Kind::text, 0, 0};
  if (!is_letter(letter, 'F')) return kMalformed;
  int width = number();
  // number gives 0 when no digits follow, so "(F.4)" fails here as "(F7)" does.
  if (width < 1 || at_ >= format_.size() || format_[at_] != '.') {
    return kMalformed;
  }
  ++at_;
  if (at_ >= format_.size() || !is_digit(format_[at_])) return kMalformed;
  int decimals = number();
  if (decimals < 0) return kMalformed;
  return {Descriptor::Kind::fixed, width, decimals};
}

// Digits at the current place; 0 when there are none, -1 when too large.
int FormatWalker::number() {
  int value = 0;
  while (at_ < format_.size() && is_digit(format_[at_])) {
    value = value * 10 + (format_[at_++] - '0');
    if (value > kMaxNumber) return -1;
  }
  return value;
}

void FormatWalker::skip_separators() {
  while (at_ < format_.size() && (format_[at_] == ' ' || format_[at_] == ',')) {
    ++at_;
  }
}

}  // namespace recio
