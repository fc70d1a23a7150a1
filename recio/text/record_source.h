// The bytes of a unit's input records, one at a time, with the record ends
// already found: the readers of text and of free-form numbers work on this
// view and never see the buffer, CR or LF.
#ifndef RECIO_TEXT_RECORD_SOURCE_H_
#define RECIO_TEXT_RECORD_SOURCE_H_

namespace recio {

class RecordSource {
 public:
  // Values of peek() besides the data bytes 0..255.
  static constexpr int kRecordEnd = -1;   // the data of the record end here
  static constexpr int kEndOfFile = -2;   // no record left
  static constexpr int kReadFailed = -3;  // the system refused a read

  virtual ~RecordSource() = default;

  // The next data byte of the current record, or kRecordEnd where its data
  // end (at a CR, an LF or the end of the data), or kEndOfFile at the start
  // of a record when no data remain, or kReadFailed. Repeated calls without
  // advance() return the same value.
  virtual int peek() = 0;
  // Moves past the byte that peek() returned. Past kRecordEnd it skips the
  // rest of the record, up to and including its LF, so the next peek() is the
  // first byte of the next record. Does nothing at kEndOfFile or kReadFailed.
  virtual void advance() = 0;
};

}  // namespace recio

#endif  // RECIO_TEXT_RECORD_SOURCE_H_
