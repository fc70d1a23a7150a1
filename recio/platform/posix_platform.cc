#include "recio/platform/posix_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace recio {

Status status_of_errno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return Status::not_found;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return Status::access_denied;
    case EEXIST:
      return Status::exists;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case ELOOP:
      return Status::bad_name;
    case EMFILE:
    case ENFILE:
      return Status::too_many_open;
    case ENOSPC:
    case EDQUOT:
      return Status::disk_full;
    case EPIPE:
      return Status::broken_pipe;
    default:
      return Status::io_error;
  }
}

namespace {

// A name with a NUL byte in it would reach the system cut short, naming
// another file than the one asked for.
bool acceptable(const std::string& name) {
  return name.find('\0') == std::string::npos;
}

int open_flags(bool create, Access access) {
  int flags = O_CLOEXEC;
  if (create) flags |= O_CREAT | O_EXCL;
  switch (access) {
    case Access::read_write:
      return flags | O_RDWR;
    case Access::read_only:
      return flags | O_RDONLY;
    case Access::write_only:
      return flags | O_WRONLY;
  }
  return flags;
}

bool stat_of(Handle h, struct stat& info) { return ::fstat(h, &info) == 0; }

bool is_pipe(Handle h) {
  struct stat info;
  return stat_of(h, info) && S_ISFIFO(info.st_mode);
}

// Replaces the handle of a named pipe by a read end of the same pipe, once the
// pipe holds data. Dropping the write end before a writer has come would read
// as an empty control file and end the run as if it had no case; waiting for
// data first, the bytes of a writer that has already come and gone stay in
// the pipe, held by the new read end. The read-only open does not wait for a
// writer: this process is one until the old handle is replaced. Where it
// fails the handle stays as it was.
void keep_read_end_only(Handle h) {
  pollfd data{h, POLLIN, 0};
  while (::poll(&data, 1, -1) < 0 && errno == EINTR) {
  }
  std::string path = "/proc/self/fd/" + std::to_string(h);
  int reader;
  do {
    reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (reader < 0 && errno == EINTR);
  if (reader < 0) return;
  ::dup3(reader, h, O_CLOEXEC);
  ::close(reader);
}

// Writes all bytes, going on after partial writes and interruptions.
Status write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return status_of_errno(errno);
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return Status::ok;
}

}  // namespace

PosixPlatform::PosixPlatform(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
}

bool PosixPlatform::exists(const std::string& name) {
  struct stat info;
  return acceptable(name) && ::stat(name.c_str(), &info) == 0;
}

OpenResult PosixPlatform::open(const std::string& name, bool create,
                               Access access) {
  if (!acceptable(name)) return {Status::bad_name, -1};
  int fd;
  do {
    fd = ::open(name.c_str(), open_flags(create, access), 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return {status_of_errno(errno), -1};
  if (access == Access::read_write && is_pipe(fd)) writable_pipes_.insert(fd);
  return {Status::ok, fd};
}

bool PosixPlatform::is_directory(Handle h) {
  struct stat info;
  return stat_of(h, info) && S_ISDIR(info.st_mode);
}

bool PosixPlatform::is_regular(Handle h) {
  struct stat info;
  return stat_of(h, info) && S_ISREG(info.st_mode);
}

FileId PosixPlatform::identity(Handle h) {
  struct stat info;
  if (!stat_of(h, info)) return {};
  return {static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino)};
}

ReadResult PosixPlatform::read(Handle h, char* data, std::size_t size) {
  if (writable_pipes_.erase(h) != 0) keep_read_end_only(h);
  ssize_t done;
  do {
    done = ::read(h, data, size);
  } while (done < 0 && errno == EINTR);
  if (done < 0) return {status_of_errno(errno), 0};
  return {Status::ok, static_cast<std::size_t>(done)};
}

Status PosixPlatform::write(Handle h, const char* data, std::size_t size) {
  return write_all(h, data, size);
}

Status PosixPlatform::truncate(Handle h, std::uint64_t length) {
  if (::ftruncate(h, static_cast<off_t>(length)) != 0) {
    return status_of_errno(errno);
  }
  return Status::ok;
}

Status PosixPlatform::seek(Handle h, std::uint64_t position) {
  if (::lseek(h, static_cast<off_t>(position), SEEK_SET) < 0) {
    return status_of_errno(errno);
  }
  return Status::ok;
}

void PosixPlatform::close(Handle h) {
  writable_pipes_.erase(h);
  ::close(h);
}

Status PosixPlatform::write_stdout(const char* data, std::size_t size) {
  return write_all(STDOUT_FILENO, data, size);
}

Status PosixPlatform::write_stderr(const char* data, std::size_t size) {
  return write_all(STDERR_FILENO, data, size);
}

// Byte by byte, so that nothing after the line is taken from standard input.
std::string PosixPlatform::read_stdin_line(bool& ended) {
  std::string line;
  ended = false;
  for (;;) {
    char byte;
    ssize_t done = ::read(STDIN_FILENO, &byte, 1);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      ended = line.empty();
      return line;
    }
    if (byte == '\n') return line;
    line.push_back(byte);
  }
}

bool PosixPlatform::stdin_is_terminal() { return ::isatty(STDIN_FILENO) == 1; }

const std::vector<std::string>& PosixPlatform::arguments() {
  return arguments_;
}

void PosixPlatform::exit_process(int status) { std::_Exit(status); }

}  // namespace recio
