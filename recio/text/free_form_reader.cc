#include "recio/text/free_form_reader.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "recio/text/real_conversion.h"

namespace recio {
namespace {

// Tokens are collected in a buffer of this size; a longer one is refused.
constexpr std::size_t kTokenCapacity = 260;

constexpr std::int64_t kLargestCount = 2147483647;

bool is_blank(int c) { return c == ' ' || c == '\t'; }
bool ends_token(int c) { return c < 0 || is_blank(c) || c == ',' || c == '/'; }
bool opens_string(char c) { return c == '\'' || c == '"' || c == '('; }

// The repeat count in front of "*": an integer, a sign allowed.
ReadStatus parse_count(std::string_view text, std::int64_t& count) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i++] == '-';
  }
  if (i == text.size()) return kInvalidInteger;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return kInvalidInteger;
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kLargestCount) return kInvalidInteger;
  }
  count = negative ? -magnitude : magnitude;
  return count < 1 ? kZeroRepetition : kReadOk;
}

class FreeFormReader {
 public:
  explicit FreeFormReader(RecordSource& source) : source_(source) {}

  ReadStatus read(std::span<float* const> targets);

 private:
  // What the input gives the next targets: `count` null values or `count`
  // times `value`, or the end of the read at a slash.
  struct Item {
    bool slash = false;
    bool null = true;
    float value = 0.0f;
    std::int64_t count = 1;
  };

  ReadStatus next_item();
  ReadStatus read_token();
  ReadStatus collect_token();
  void end_token();
  ReadStatus convert_token();
  ReadStatus skip_rest_of_record();

  RecordSource& source_;
  // The last separator: a comma after a comma makes a null value, a comma
  // after a blank-ended value does not. A read starts as if after a comma.
  bool after_comma_ = true;
  std::array<char, kTokenCapacity> token_{};
  std::size_t token_size_ = 0;
  Item item_;
};

ReadStatus FreeFormReader::read(std::span<float* const> targets) {
  std::int64_t left = 0;  // targets the current item still serves
  for (float* target : targets) {
    if (left == 0) {
      ReadStatus status = next_item();
      if (!status.ok()) return status;
      if (item_.slash) break;
      left = item_.count;
    }
    --left;
    if (!item_.null) *target = item_.value;
  }
  return skip_rest_of_record();
}

ReadStatus FreeFormReader::next_item() {
  item_ = Item{};
  for (;;) {
    int c = source_.peek();
    if (c == RecordSource::kEndOfFile) return kEndOfFileEncountered;
    if (c == RecordSource::kReadFailed) return kFileReadError;
    if (c == '/') {
      item_.slash = true;
      return kReadOk;
    }
    if (c == ',') {
      source_.advance();
      if (after_comma_) return kReadOk;  // a null value
      after_comma_ = true;
      continue;
    }
    if (c != RecordSource::kRecordEnd && !is_blank(c)) return read_token();
    // A record end counts as a blank; advancing past it skips to the next
    // record.
    source_.advance();
  }
}

ReadStatus FreeFormReader::read_token() {
  if (opens_string(static_cast<char>(source_.peek()))) return kInvalidString;
  ReadStatus status = collect_token();
  if (!status.ok()) return status;
  end_token();
  return convert_token();
}

ReadStatus FreeFormReader::collect_token() {
  token_size_ = 0;
  for (;;) {
    int c = source_.peek();
    if (c == RecordSource::kReadFailed) return kFileReadError;
    if (ends_token(c)) return kReadOk;
    if (token_size_ == kTokenCapacity) return kInvalidReal;
    token_[token_size_++] = static_cast<char>(c);
    source_.advance();
  }
}

// A comma ending the token is its separator and is taken with it. Blanks and
// a record end are left for next_item to skip, a slash to end the read, and
// the rest of the record for skip_rest_of_record.
void FreeFormReader::end_token() {
  after_comma_ = source_.peek() == ',';
  if (after_comma_) source_.advance();
}

ReadStatus FreeFormReader::convert_token() {
  std::string_view text(token_.data(), token_size_);
  std::size_t star = text.find('*');
  if (star != std::string_view::npos) {
    ReadStatus status = parse_count(text.substr(0, star), item_.count);
    if (!status.ok()) return status;
    text.remove_prefix(star + 1);
    if (text.find('*') != std::string_view::npos) return kMultipleRepeat;
    if (text.empty()) return kReadOk;  // r null values
    if (opens_string(text.front())) return kInvalidString;
  }
  item_.null = false;
  return convert_real(text, item_.value);
}

// At the end of the data there is no record left to skip.
ReadStatus FreeFormReader::skip_rest_of_record() {
  for (;;) {
    int c = source_.peek();
    if (c == RecordSource::kReadFailed) return kFileReadError;
    if (c == RecordSource::kEndOfFile) return kReadOk;
    source_.advance();
    if (c == RecordSource::kRecordEnd) return kReadOk;
  }
}

}  // namespace

ReadStatus read_free_form(RecordSource& source,
                          std::span<float* const> targets) {
  return FreeFormReader(source).read(targets);
}

}  // namespace recio
