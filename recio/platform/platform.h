// The operating system as the programs see it: files, the standard streams,
// the terminal test, the command-line arguments and process exit. Nothing
// outside this interface and its implementations calls the system directly,
// so the record layer and whole runs can be tested in memory.
#ifndef RECIO_PLATFORM_PLATFORM_H_
#define RECIO_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace recio {

// Outcome of a platform call, already sorted into the classes that the
// failure reports distinguish. System error numbers are mapped in one place,
// the real implementation.
enum class Status {
  ok,
  not_found,      // file or directory not found
  access_denied,  // no permission, a directory, read-only file system
  exists,         // a new file was to be created where one exists
  bad_name,       // the system does not accept the name
  too_many_open,  // the process has too many files open
  disk_full,      // no space left for a write
  broken_pipe,    // the reader of a pipe has gone away
  io_error,       // any other failure
};

enum class Access { read_write, read_only, write_only };

using Handle = int;

// Identity of an open file: two handles on the same file, whatever names
// opened them, have equal identities.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

struct OpenResult {
  Status status = Status::ok;
  Handle handle = -1;
};

struct ReadResult {
  Status status = Status::ok;
  std::size_t count = 0;  // 0 with Status::ok is the end of the data
};

class Platform {
 public:
  virtual ~Platform() = default;

  // True when something (file, directory, device) of that name exists.
  virtual bool exists(const std::string& name) = 0;
  // Opens an existing file (create = false) or creates a new one, failing with
  // Status::exists if it exists (create = true). Other programs may read and
  // write the file meanwhile. The position starts at 0.
  virtual OpenResult open(const std::string& name, bool create,
                          Access access) = 0;
  // True when the open file is a directory.
  virtual bool is_directory(Handle h) = 0;
  // True when the open file is a regular file (not a device, pipe, ...).
  virtual bool is_regular(Handle h) = 0;
  virtual FileId identity(Handle h) = 0;
  // Reads up to `size` bytes at the current position of the handle.
  virtual ReadResult read(Handle h, char* data, std::size_t size) = 0;
  // Writes all `size` bytes at the current position, or fails.
  virtual Status write(Handle h, const char* data, std::size_t size) = 0;
  // Sets the end of the file at `length` bytes.
  virtual Status truncate(Handle h, std::uint64_t length) = 0;
  // Moves the position of the handle to `position` bytes from the start.
  virtual Status seek(Handle h, std::uint64_t position) = 0;
  virtual void close(Handle h) = 0;

  // Raw bytes to the standard streams, without line-end translation. The
  // result says whether the bytes went out; the caller decides what a refusal
  // means.
  virtual Status write_stdout(const char* data, std::size_t size) = 0;
  virtual Status write_stderr(const char* data, std::size_t size) = 0;
  // Reads bytes of standard input up to and including the next LF (which is
  // not returned) or the end of the input. `ended` is set when the input ended
  // before any byte of the line.
  virtual std::string read_stdin_line(bool& ended) = 0;
  virtual bool stdin_is_terminal() = 0;

  // The command-line arguments, argument 1 first (the program name excluded).
  virtual const std::vector<std::string>& arguments() = 0;

  // Ends the process with the status. An in-memory platform may instead
  // unwind to its harness by throwing RunEnded.
  [[noreturn]] virtual void exit_process(int status) = 0;
};

// Thrown by in-memory platforms from exit_process, so that a test or a fuzz
// harness regains control at the end of a run.
struct RunEnded {
  int status;
};

}  // namespace recio

#endif  // RECIO_PLATFORM_PLATFORM_H_
