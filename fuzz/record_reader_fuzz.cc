// Text records read through a unit's 1024-byte buffer, on arbitrary bytes:
// fields of 40 and 80 characters read until the end give exactly the records
// that a separate cut of the bytes gives (LF ends a record, CR its data, the
// last one needs no LF), across every buffer boundary; a read past the end
// is F6501. With the system refusing reads from some block on, the records
// that end before that block are still read, and then the failure is F6500.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "recio/memory/memory_platform.h"
#include "recio/record_reader.h"
#include "recio/run.h"
#include "recio/units.h"

namespace {

constexpr std::size_t kBlock = 1024;
constexpr int kUnit = 5;
constexpr std::size_t kLengths[] = {40, 80, 80};

struct Record {
  std::string data;
  std::size_t end;  // offset of the byte after the record
};

std::vector<Record> records_of(std::string_view bytes) {
  std::vector<Record> records;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t lf = bytes.find('\n', at);
    std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    std::string_view record = bytes.substr(at, end - at);
    records.push_back(
        {std::string(record.substr(0, record.find_first_of("\r\n"))), end});
    at = end;
  }
  return records;
}

std::string field_of(const std::string& data, std::size_t length) {
  std::string field = data.substr(0, length);
  field.resize(length, ' ');
  return field;
}

// Reads a record into a field of `length`; false when the read ended the
// run (the report is then on the platform's standard error).
bool read_field(std::string& field, std::size_t length, bool end_allowed,
                recio::EndStatus& status) {
  field.assign(length, '?');
  try {
    status = recio::read_text(kUnit, field.data(), length, end_allowed);
  } catch (const recio::RunEnded& ended) {
    fuzz::check(ended.status == 1, "a failed read with status 0");
    return false;
  }
  return true;
}

// Reads every record with end allowed: `readable` records are expected.
// Without failing reads the next read returns ended, and one more, with end
// not allowed, is F6501. When read call `failing_read` (if not 0) and every
// later one fail, the read after the readable records is F6500.
void read_through(std::string_view bytes, std::size_t readable,
                  const std::vector<Record>& records, int failing_read) {
  recio::MemoryPlatform platform;
  platform.add_file("IN.DAT", std::string(bytes));
  if (failing_read > 0) {
    platform.fail_call(recio::MemoryPlatform::Call::read, failing_read,
                       recio::Status::io_error, true);
  }
  recio::Run run(platform);
  recio::open_unit(kUnit, "IN.DAT");
  std::string field;
  recio::EndStatus status = recio::EndStatus::read;
  for (std::size_t k = 0; k < readable; ++k) {
    std::size_t length = kLengths[k % 3];
    fuzz::check(read_field(field, length, true, status) &&
                    status == recio::EndStatus::read,
                "a record lost");
    fuzz::check(field == field_of(records[k].data, length),
                "a field other than the record's", field);
  }
  std::string report;
  if (failing_read > 0) {
    fuzz::check(!read_field(field, 40, true, status),
                "a failed read not reported");
    report = "F6500: READ(IN.DAT)\r\n- error reading file";
  } else {
    fuzz::check(read_field(field, 40, true, status) &&
                    status == recio::EndStatus::ended,
                "a record too many");
    fuzz::check(!read_field(field, 40, false, status),
                "a read past the end did not end the run");
    report = "F6501: READ(IN.DAT)\r\n- end of file encountered";
  }
  fuzz::check(
      platform.stderr_bytes() == "\r\nrun-time error " + report + "\r\n",
      "a wrong report", platform.stderr_bytes());
  fuzz::check(platform.open_handles() == 0, "a handle left open");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<Record> records = records_of(bytes);
  read_through(bytes, records.size(), records, 0);

  // Read call n fails, and every one after it. A record is still read when
  // the byte that ends its data (CR or LF) came in a block read before: the
  // rest of the record after a CR is skipped without a look at the failure,
  // which the next read meets. A record that ends with the data needs one
  // more read to find that end.
  const int n = 1 + static_cast<int>(size % 3);
  const std::size_t delivered = static_cast<std::size_t>(n - 1) * kBlock;
  // The end of the data is found by a read that returns nothing, after the
  // reads of ceil(size / 1024) blocks; a failing call after it is never met.
  if (size + kBlock <= delivered) return 0;
  std::size_t readable = 0;
  std::size_t start = 0;
  for (const Record& record : records) {
    std::size_t data_end = bytes.find_first_of("\r\n", start);
    if (data_end == std::string_view::npos || data_end >= delivered) break;
    ++readable;
    bool skip_met_failure =
        bytes[record.end - 1] != '\n' || record.end > delivered;
    if (skip_met_failure) break;
    start = record.end;
  }
  read_through(bytes, readable, records, n);
  return 0;
}
