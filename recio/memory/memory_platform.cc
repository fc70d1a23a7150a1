/*
 * Implements Platform on std::map tables: entries_ holds files, devices and folders by name, and
 * handles_ holds the name, access and position of each open handle. Each fallible call first
 * passes through injected, which counts it and may return a scripted fault before any state
 * changes. The standard streams are strings: stdout and stderr bytes are appended, and stdin is
 * served a line at a time from stdin_position_.
 */
#include "recio/memory/memory_platform.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace recio {

MemoryPlatform::Entry& MemoryPlatform::add_entry(const std::string& name,
                                                 Kind kind) {
  // Adding a name that exists replaces that entry with empty data and a new inode, so its identity
  // no longer matches handles opened before.
  Entry& entry = entries_[name];
  entry = Entry{kind, "", false, next_inode_++};
  return entry;
}

void MemoryPlatform::add_file(const std::string& name,
                              const std::string& contents, bool read_only) {
  Entry& entry = add_entry(name, Kind::file);
  entry.data = contents;
  entry.read_only = read_only;
}

void MemoryPlatform::add_device(const std::string& name) {
  add_entry(name, Kind::device);
}

void MemoryPlatform::add_directory(const std::string& name) {
  add_entry(name, Kind::directory);
}

const std::string& MemoryPlatform::file(const std::string& name) const {
  auto it = entries_.find(name);
  // Asking for a name that was never added throws std::out_of_range rather than returning an empty
  // string.
  if (it == entries_.end()) throw std::out_of_range("no file " + name);
  return it->second.data;
}

std::vector<std::string> MemoryPlatform::file_names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) {
    // The std::map iterates in name order, so the list comes out sorted.
    if (entry.kind == Kind::file) names.push_back(name);
  }
  return names;
}

void MemoryPlatform::set_stdin(const std::string& bytes, bool terminal) {
  stdin_ = bytes;
  stdin_position_ = 0;
  stdin_terminal_ = terminal;
}

void MemoryPlatform::set_arguments(std::vector<std::string> arguments) {
  arguments_ = std::move(arguments);
}

void MemoryPlatform::fail_call(Call kind, int n, Status status,
                               bool from_then_on) {
  faults_.push_back({kind, n, status, from_then_on});
}

int MemoryPlatform::calls(Call kind) const {
  auto it = calls_.find(kind);
  return it == calls_.end() ? 0 : it->second;
}

Status MemoryPlatform::injected(Call kind) {
  // The count goes up before the faults are checked, so a failed call still counts. With
  // fail_call(read, 2, io_error, false), the second read fails and the first and third succeed.
  // The first matching fault in the list wins.
  int n = ++calls_[kind];
  for (const Fault& fault : faults_) {
    if (fault.kind == kind &&
        (fault.n == n || (fault.from_then_on && n > fault.n))) {
      return fault.status;
    }
  }
  return Status::ok;
}

bool MemoryPlatform::folder_exists(const std::string& name) const {
  std::size_t slash = name.rfind('/');
  // A name with no slash is in the top folder, which always exists. For "a/b/c", only "a/b" must
  // be an added directory.
  if (slash == std::string::npos) return true;
  auto it = entries_.find(name.substr(0, slash));
  return it != entries_.end() && it->second.kind == Kind::directory;
}

MemoryPlatform::OpenFile* MemoryPlatform::find(Handle h) {
  auto it = handles_.find(h);
  return it == handles_.end() ? nullptr : &it->second;
}

bool MemoryPlatform::exists(const std::string& name) {
  return entries_.count(name) != 0;
}

OpenResult MemoryPlatform::open(const std::string& name, bool create,
                                Access access) {
  if (Status fault = injected(Call::open); fault != Status::ok) {
    return {fault, -1};
  }
  // A scripted fault is returned before the name is checked, so it wins even for an empty name or
  // a missing folder.
  if (name.empty() || !folder_exists(name)) return {Status::not_found, -1};
  auto it = entries_.find(name);
  if (create) {
    if (it != entries_.end()) return {Status::exists, -1};
    // A created file starts empty, and it can be created even as read-only access.
    add_entry(name, Kind::file);
  } else {
    if (it == entries_.end()) return {Status::not_found, -1};
    const Entry& entry = it->second;
    bool writes = access != Access::read_only;
    // Only an existing file opened for read_write or write_only is checked. A read-only file or a
    // directory refuses it with access_denied.
    if (writes && (entry.read_only || entry.kind == Kind::directory)) {
      return {Status::access_denied, -1};
    }
  }
  // Handles are counted up from 3 and never reused, even after close.
  Handle h = next_handle_++;
  handles_[h] = OpenFile{name, access, 0};
  return {Status::ok, h};
}

bool MemoryPlatform::is_directory(Handle h) {
  OpenFile* f = find(h);
  return f && entries_[f->name].kind == Kind::directory;
}

bool MemoryPlatform::is_regular(Handle h) {
  OpenFile* f = find(h);
  return f && entries_[f->name].kind == Kind::file;
}

FileId MemoryPlatform::identity(Handle h) {
  OpenFile* f = find(h);
  if (!f) return {};
  // Every entry shares device 1, so identities differ by inode alone.
  return {1, entries_[f->name].inode};
}

ReadResult MemoryPlatform::read(Handle h, char* data, std::size_t size) {
  if (Status fault = injected(Call::read); fault != Status::ok) {
    return {fault, 0};
  }
  OpenFile* f = find(h);
  if (!f || f->access == Access::write_only) return {Status::io_error, 0};
  const Entry& entry = entries_[f->name];
  if (entry.kind == Kind::directory) return {Status::access_denied, 0};
  // A device and a position at or past the end both give ok with a count of 0, which callers take
  // as the end of the data.
  if (entry.kind == Kind::device || f->position >= entry.data.size()) {
    return {Status::ok, 0};
  }
  std::size_t count = std::min<std::size_t>(
      size, entry.data.size() - static_cast<std::size_t>(f->position));
  std::memcpy(data, entry.data.data() + f->position, count);
  f->position += count;
  return {Status::ok, count};
}

Status MemoryPlatform::write(Handle h, const char* data, std::size_t size) {
  if (Status fault = injected(Call::write); fault != Status::ok) return fault;
  OpenFile* f = find(h);
  if (!f) return Status::io_error;
  if (f->access == Access::read_only) return Status::access_denied;
  Entry& entry = entries_[f->name];
  // A device takes every write at its end and ignores the handle's position.
  if (entry.kind == Kind::device) {
    entry.data.append(data, size);
    return Status::ok;
  }
  std::size_t at = static_cast<std::size_t>(f->position);
  // Writing past the end zero-fills the gap. With data "abc", position 5 and one byte written, the
  // data becomes six bytes, two of them zero.
  if (entry.data.size() < at + size) entry.data.resize(at + size);
  entry.data.replace(at, size, data, size);
  f->position += size;
  return Status::ok;
}

Status MemoryPlatform::truncate(Handle h, std::uint64_t length) {
  if (Status fault = injected(Call::truncate); fault != Status::ok) {
    return fault;
  }
  OpenFile* f = find(h);
  if (!f) return Status::io_error;
  if (f->access == Access::read_only) return Status::access_denied;
  // The handle's position is left as it is, even past the new end.
  entries_[f->name].data.resize(static_cast<std::size_t>(length));
  return Status::ok;
}

Status MemoryPlatform::seek(Handle h, std::uint64_t position) {
  OpenFile* f = find(h);
  if (!f) return Status::io_error;
  // seek injects no fault and accepts any position, including one past the end of the data.
  f->position = position;
  return Status::ok;
}

// Closing a handle that is not open does nothing, and the entry's data stays.
void MemoryPlatform::close(Handle h) { handles_.erase(h); }

Status MemoryPlatform::write_stdout(const char* data, std::size_t size) {
  if (Status fault = injected(Call::stdout_write); fault != Status::ok) {
    return fault;
  }
  stdout_.append(data, size);
  return Status::ok;
}

Status MemoryPlatform::write_stderr(const char* data, std::size_t size) {
  // stderr has no fault injection, so failure reports are always captured.
  stderr_.append(data, size);
  return Status::ok;
}

std::string MemoryPlatform::read_stdin_line(bool& ended) {
  // ended is true only when no byte is left before the call. Input "a\nb" gives "a", then "b" with
  // no LF, then "" with ended set.
  ended = stdin_position_ >= stdin_.size();
  std::size_t end = stdin_.find('\n', stdin_position_);
  if (end == std::string::npos) end = stdin_.size();
  std::string line = stdin_.substr(stdin_position_, end - stdin_position_);
  // The min keeps the position at most the size when the last line has no LF.
  stdin_position_ = std::min(end + 1, stdin_.size());
  return line;
}

// Throwing instead of exiting lets run_to_end catch RunEnded and return the status.
void MemoryPlatform::exit_process(int status) { throw RunEnded{status}; }

}  // namespace recio
