// A record source over bytes held in memory, for tests and fuzz targets of
// the readers: LF ends a record, a CR ends its data (the bytes after it up
// to the LF are lost), and the last record needs no LF.
#ifndef RECIO_MEMORY_STRING_RECORD_SOURCE_H_
#define RECIO_MEMORY_STRING_RECORD_SOURCE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "recio/text/record_source.h"

namespace recio {

class StringRecordSource final : public RecordSource {
 public:
  // With `fail_at`, every peek() at or after that byte offset is a failed
  // read, as a system read refused in the middle of a file.
  explicit StringRecordSource(std::string_view data,
                              std::size_t fail_at = std::string::npos)
      : data_(data), fail_at_(fail_at) {}

  int peek() override {
    if (pos_ >= fail_at_) return kReadFailed;
    if (pos_ == data_.size()) return at_record_start_ ? kEndOfFile : kRecordEnd;
    char c = data_[pos_];
    if (c == '\n' || c == '\r') return kRecordEnd;
    return static_cast<unsigned char>(c);
  }

  void advance() override {
    int c = peek();
    if (c == kEndOfFile || c == kReadFailed) return;
    if (c != kRecordEnd) {
      ++pos_;
      at_record_start_ = false;
      return;
    }
    std::size_t lf = data_.find('\n', pos_);
    pos_ = lf == std::string::npos ? data_.size() : lf + 1;
    at_record_start_ = true;
  }

  // Offset of the next byte; the data before it have been consumed.
  std::size_t position() const { return pos_; }

 private:
  std::string data_;
  std::size_t fail_at_;
  std::size_t pos_ = 0;
  bool at_record_start_ = true;
};

}  // namespace recio

#endif  // RECIO_MEMORY_STRING_RECORD_SOURCE_H_
