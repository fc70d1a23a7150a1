/*
 * Runs a built program as a child process inside a temporary folder and captures its standard
 * output, standard error and exit status. Scratch creates the folder with mkdtemp, lets tests
 * write and read files in it by relative name, and removes it when destroyed. run_program forks,
 * ties three pipes to the child's standard streams, applies the options and execs the program
 * inside the folder. The parent then feeds the input and drains both output pipes through pump
 * until both close, and waits for the child. same_bytes compares byte strings and, on a
 * difference, reports its offset and an escaped window of bytes around it.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;

Scratch::Scratch() {
  std::string pattern =
      (fs::temp_directory_path() / "kovre-e2e-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so after it succeeds pattern holds the name of
  // the folder it created.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

Scratch::~Scratch() {
  // Every filesystem error goes into ignored instead of being thrown, because an exception leaving
  // a destructor would terminate the test process.
  std::error_code ignored;
  // Tests may leave read-only folders behind; give them back first.
  for (auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add,
                    ignored);
  }
  fs::remove_all(path_, ignored);
}

void Scratch::write(const std::string& name, const std::string& bytes) const {
  // trunc replaces any earlier content, so a test that writes a file twice sees only the second
  // write.
  std::ofstream file(at(name), std::ios::binary | std::ios::trunc);
  file << bytes;
}

std::string Scratch::read(const std::string& name) const {
  std::ifstream file(at(name), std::ios::binary);
  std::ostringstream bytes;
  // If the file is missing, nothing is inserted and the result is an empty string, not an
  // exception.
  bytes << file.rdbuf();
  return bytes.str();
}

bool Scratch::exists(const std::string& name) const {
  return fs::exists(at(name));
}

std::map<std::string, std::string> Scratch::files() const {
  std::map<std::string, std::string> result;
  // Names below subfolders come back as relative paths such as "sub/x". Entries whose path
  // resolves to a regular file are kept and folders are skipped.
  for (auto& entry : fs::recursive_directory_iterator(path_)) {
    if (!entry.is_regular_file()) continue;
    auto name = fs::relative(entry.path(), path_).string();
    result[name] = read(name);
  }
  return result;
}

namespace {

// Feeds `input` to fd_in while draining fd_out and fd_err, until both close.
void pump(int fd_in, const std::string& input, int fd_out, int fd_err,
          RunResult& result) {
  std::size_t sent = 0;
  // With no input, the child's standard input is closed at once, so a program that reads it sees
  // end of file instead of blocking.
  if (input.empty()) {
    close(fd_in);
    fd_in = -1;
  }
  // The loop ends only when both output pipes have reached end of file. Standard input may still
  // be open at that point and is closed after the loop.
  while (fd_out >= 0 || fd_err >= 0) {
    // poll ignores a negative descriptor, so a stream that is already closed stays in the array
    // and never reports an event.
    pollfd fds[3] = {
        {fd_out, POLLIN, 0}, {fd_err, POLLIN, 0}, {fd_in, POLLOUT, 0}};
    if (poll(fds, 3, -1) < 0 && errno != EINTR) break;
    int* fd_of[2] = {&fd_out, &fd_err};
    std::string* sink_of[2] = {&result.out, &result.err};
    for (int i = 0; i < 2; ++i) {
      // A hang-up can be reported without POLLIN; the read then returns 0 and the stream is
      // closed.
      if (*fd_of[i] < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      ssize_t n = ::read(*fd_of[i], buffer, sizeof buffer);
      if (n > 0) {
        sink_of[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(*fd_of[i]);
        *fd_of[i] = -1;
      }
    }
    if (fd_in >= 0 && fds[2].revents != 0) {
      // Only as much as the pipe accepts is written; the rest waits for the next POLLOUT, with
      // sent marking where to resume.
      ssize_t n = ::write(fd_in, input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (n <= 0 || sent == input.size()) {
        close(fd_in);
        fd_in = -1;
      }
    }
  }
  if (fd_in >= 0) close(fd_in);
}

}  // namespace

RunResult run_program(const std::string& program, const Scratch& dir,
                      const RunOptions& options) {
  // Each pair is read end then write end: the child reads in[0] and writes out[1] and err[1].
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
    throw std::runtime_error("pipe");
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Only the standard streams pass to the program: descriptors that the
    // test process inherited (from ctest, say) would count against a
    // lowered limit of open files.
    close_range(3, ~0U, 0);
    // Standard output becomes a pipe whose read end is closed at once, so every write the program
    // makes to it fails with EPIPE or raises SIGPIPE.
    if (options.console_closed) {
      int gone[2];
      if (pipe(gone) != 0) _exit(126);
      dup2(gone[1], 1);
      close(gone[0]);
      close(gone[1]);
    }
    if (options.open_files_limit != 0) {
      // The soft and hard limits are equal, so the program cannot raise its own limit again.
      rlimit limit{static_cast<rlim_t>(options.open_files_limit),
                   static_cast<rlim_t>(options.open_files_limit)};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Setup failures exit with 126 and a failed exec exits with 127; the parent sees either one as
    // the status.
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& argument : options.arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent must drop the child's pipe ends here. While it still holds a write end, out and err
  // never reach end of file and pump would wait forever.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  RunResult result;
  pump(in[1], options.input, out[0], err[0], result);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by SIGKILL (9) is reported as 128 + 9 = 137.
  result.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string testdata(const std::string& name) {
  std::ifstream file(std::string(TESTDATA_DIR) + "/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("no test data file " + name);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

namespace {

std::string escaped(const std::string& bytes, std::size_t from) {
  std::string text;
  // At most 48 bytes from from are shown. CR and LF appear as \r and \n, and other control or
  // non-ASCII bytes appear as hex, for example 0x0c as \x0c.
  for (std::size_t i = from; i < bytes.size() && i < from + 48; ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r') {
      text += "\\r";
    } else if (b == '\n') {
      text += "\\n";
    } else if (b < 32 || b > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      text += hex;
    } else {
      text += static_cast<char>(b);
    }
  }
  return text;
}

}  // namespace

::testing::AssertionResult same_bytes(const std::string& expected,
                                      const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  // When one string is a prefix of the other, at stops at the shorter length.
  while (at < expected.size() && at < actual.size() &&
         expected[at] == actual[at]) {
    ++at;
  }
  // The window starts 16 bytes before the first difference, clamped at 0. A difference at byte 100
  // shows bytes 84 to 131.
  std::size_t from = at < 16 ? 0 : at - 16;
  return ::testing::AssertionFailure()
         << "sizes " << expected.size() << " and " << actual.size()
         << ", first difference at byte " << at << "\n  expected: \""
         << escaped(expected, from) << "\"\n  actual:   \""
         << escaped(actual, from) << "\"";
}

}  // namespace e2e
