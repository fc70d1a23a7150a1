// The real platform: POSIX system calls on file descriptors.
#ifndef RECIO_PLATFORM_POSIX_PLATFORM_H_
#define RECIO_PLATFORM_POSIX_PLATFORM_H_

#include <set>
#include <string>
#include <vector>

#include "recio/platform/platform.h"

namespace recio {

// The one place where a system error number becomes a Status.
Status status_of_errno(int error);

class PosixPlatform final : public Platform {
 public:
  // Keeps the arguments after the program name. Ignores SIGPIPE, so that a
  // console whose reader has gone away makes its writes fail with
  // broken_pipe instead of killing the process before the files are closed.
  PosixPlatform(int argc, char** argv);

  bool exists(const std::string& name) override;
  OpenResult open(const std::string& name, bool create, Access access) override;
  bool is_directory(Handle h) override;
  bool is_regular(Handle h) override;
  FileId identity(Handle h) override;
  ReadResult read(Handle h, char* data, std::size_t size) override;
  Status write(Handle h, const char* data, std::size_t size) override;
  Status truncate(Handle h, std::uint64_t length) override;
  Status seek(Handle h, std::uint64_t position) override;
  void close(Handle h) override;

  Status write_stdout(const char* data, std::size_t size) override;
  Status write_stderr(const char* data, std::size_t size) override;
  std::string read_stdin_line(bool& ended) override;
  bool stdin_is_terminal() override;

  const std::vector<std::string>& arguments() override;

  // Ends the process at once: the exit hook has already closed the units,
  // and nothing else holds buffered bytes.
  [[noreturn]] void exit_process(int status) override;

 private:
  std::vector<std::string> arguments_;
  // Named pipes opened for reading and writing and not read yet: the first
  // read makes the handle a read end alone, since a pipe that this process
  // still writes would never show its reader the end of the data.
  std::set<Handle> writable_pipes_;
};

}  // namespace recio

#endif  // RECIO_PLATFORM_POSIX_PLATFORM_H_
