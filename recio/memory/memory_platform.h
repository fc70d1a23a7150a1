// An in-memory platform for tests, fuzz targets and harnesses, which the
// programs never link (target recio_memory): files are byte strings by name,
// the standard streams are captured or scripted, and any call of a kind can
// be made to fail. exit_process throws RunEnded, so a whole run can be
// watched in one process.
#ifndef RECIO_MEMORY_MEMORY_PLATFORM_H_
#define RECIO_MEMORY_MEMORY_PLATFORM_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "recio/platform/platform.h"

namespace recio {

class MemoryPlatform final : public Platform {
 public:
  // The kinds of call that fault injection counts.
  enum class Call { open, read, write, truncate, stdout_write };

  // A file named `name` with `contents`. A read-only file refuses to be
  // opened for writing (access_denied), as a file without write permission
  // does even for a privileged user of a real system.
  void add_file(const std::string& name, const std::string& contents,
                bool read_only = false);
  // A device such as /dev/null: written bytes are appended, never cut.
  void add_device(const std::string& name);
  // A folder. Files can only be created in the top folder or in a folder
  // added this way.
  void add_directory(const std::string& name);
  const std::string& file(const std::string& name) const;
  // The names of the files (not devices or folders), in name order.
  std::vector<std::string> file_names() const;

  void set_stdin(const std::string& bytes, bool terminal);
  void set_arguments(std::vector<std::string> arguments);
  const std::string& stdout_bytes() const { return stdout_; }
  const std::string& stderr_bytes() const { return stderr_; }

  // Makes call number `n` (counted from 1) of `kind` fail with `status`:
  // that call only, or every call of the kind from then on.
  void fail_call(Call kind, int n, Status status, bool from_then_on);
  // Calls of the kind made so far.
  int calls(Call kind) const;
  int open_handles() const { return static_cast<int>(handles_.size()); }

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
  bool stdin_is_terminal() override { return stdin_terminal_; }

  const std::vector<std::string>& arguments() override { return arguments_; }

  [[noreturn]] void exit_process(int status) override;

 private:
  enum class Kind { file, device, directory };
  struct Entry {
    Kind kind = Kind::file;
    std::string data;
    bool read_only = false;
    std::uint64_t inode = 0;
  };
  struct OpenFile {
    std::string name;
    Access access = Access::read_write;
    std::uint64_t position = 0;
  };
  struct Fault {
    Call kind;
    int n;
    Status status;
    bool from_then_on;
  };

  Entry& add_entry(const std::string& name, Kind kind);
  bool folder_exists(const std::string& name) const;
  // Counts the call and returns the status an injected fault gives it.
  Status injected(Call kind);
  OpenFile* find(Handle h);

  std::map<std::string, Entry> entries_;
  std::map<Handle, OpenFile> handles_;
  Handle next_handle_ = 3;
  std::uint64_t next_inode_ = 1;
  std::vector<Fault> faults_;
  std::map<Call, int> calls_;
  std::string stdout_, stderr_, stdin_;
  std::size_t stdin_position_ = 0;
  bool stdin_terminal_ = false;
  std::vector<std::string> arguments_;
};

}  // namespace recio

#endif  // RECIO_MEMORY_MEMORY_PLATFORM_H_
