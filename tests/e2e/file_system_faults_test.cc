// What the file system and the process limits can do to a run, end to end,
// in ways that hold when the tests run as root (permission bits do not stop
// root): an output file on a full device, an output file that can only be
// opened read-only, no file handle left, a console nobody reads.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "case_text.h"
#include "gtest/gtest.h"
#include "program_run.h"

namespace e2e {
namespace {

using Files = std::map<std::string, std::string>;

struct Program {
  std::string path;
  std::string control;
};

void PrintTo(const Program& program, std::ostream* os) {
  *os << program.control;
}

class FileSystemFaults : public ::testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(, FileSystemFaults,
                         ::testing::Values(Program{kKovren, "KOVREN.DAT"},
                                           Program{kKovret, "KOVRET.DAT"}),
                         [](const auto& info) {
                           return info.param.control.substr(0, 6);
                         });

const std::string kCase1 = "OUT1.TXT\nONE\ncomment\n1 2 0 0 10\n";

Files output_files(const Scratch& dir, const std::string& control) {
  Files files = dir.files();
  files.erase(control);
  return files;
}

// The table fills the 1024-byte buffer, whose write-out the device refuses:
// the title and the first block are lost, the earlier case's file is whole.
TEST(FullDevice, OutputFileFailsWithDiskFullAndEarlierFilesStayWhole) {
  Scratch dir;
  dir.write("KOVREN.DAT", kCase1 + "/dev/full\nTWO\ncomment\n1 2 0 0 10\n");
  RunResult run = run_program(kKovren, dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, file_report("F6422", "WRITE", "/dev/full", "disk full"));
  EXPECT_TRUE(run.out.ends_with("STORED IN " + padded("/dev/full", 40) +
                                "\r\nR1= 1.0000  R2= 2.0000  DELTA=  .1000  "
                                "STS=  .0000  STC=  .0000  TET0=10.0000\r\n"
                                "     WAIT: 15MN / SPECTRUM \r\n"))
      << run.out;
  Files expected{{"OUT1.TXT", record80("ONE") + table_of_ones()}};
  EXPECT_EQ(output_files(dir, "KOVREN.DAT"), expected);
}

TEST_P(FileSystemFaults, FullDeviceAsTheFirstOutputFile) {
  Scratch dir;
  dir.write(GetParam().control, "/dev/full\nT\nc\n1 2 0.1 0.1 10\n");
  RunResult run = run_program(GetParam().path, dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, file_report("F6422", "WRITE", "/dev/full", "disk full"));
  EXPECT_EQ(output_files(dir, GetParam().control), Files{});
}

// Programs built with the sanitizers need descriptors of their own: the
// check of dynamic types probes memory through a pipe whenever it meets a
// new type, so a limit that leaves none spare stops such a program with a
// false report instead of failing its open.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// The process may hold standard input, output and error and one more file:
// the control file opens, the output file does not. (With one handle fewer
// the loader could not open the C++ library before the program starts.)
TEST_P(FileSystemFaults, NoFileHandleLeftForTheOutputFile) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need spare descriptors";
  const std::string control = "OUT.TXT\nT\nc\n1 2 0 0 10\n";
  Scratch dir;
  dir.write(GetParam().control, control);
  RunOptions options;
  options.open_files_limit = 4;
  RunResult run = run_program(GetParam().path, dir, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            file_report("F6417", "OPEN", "OUT.TXT", "too many open files"));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.files(), (Files{{GetParam().control, control}}));
}

// A console whose reader has gone away loses the console records and the
// stop line; the output files are those of a run with a console, and the
// status is that of a normal run.
TEST_P(FileSystemFaults, ClosedConsoleLeavesTheFilesAsARunWithAConsole) {
  const std::string control =
      kCase1 + "OUT2.TXT\nTWO\ncomment\n0.5 1.7 0.2 0.3 0.0\n";
  Scratch with_console, closed;
  with_console.write(GetParam().control, control);
  closed.write(GetParam().control, control);
  RunResult normal = run_program(GetParam().path, with_console);
  RunOptions options;
  options.console_closed = true;
  RunResult run = run_program(GetParam().path, closed, options);
  ASSERT_EQ(normal.status, 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(closed.files(), with_console.files());
  EXPECT_EQ(closed.files().size(), 3u);
}

// Writes bytes into a named pipe from a thread of the test, as a program
// that feeds the control file would. Should the run still wait for data
// after a while, a case that cannot be read is sent, so that it ends with a
// report instead of hanging the test.
class PipeWriter {
 public:
  // The writer opens the pipe `delay` after it is made.
  PipeWriter(std::string path, std::string bytes,
             std::chrono::milliseconds delay)
      : path_(std::move(path)),
        thread_(
            [this, bytes = std::move(bytes), delay] { feed(bytes, delay); }) {}
  ~PipeWriter() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      run_ended_ = true;
    }
    ended_.notify_all();
    // A writer still waiting for a reader is let go by one.
    int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    thread_.join();
    if (reader >= 0) ::close(reader);
  }

 private:
  void feed(const std::string& bytes, std::chrono::milliseconds delay) {
    std::this_thread::sleep_for(delay);
    send(O_WRONLY, bytes);
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ended_.wait_for(lock, std::chrono::seconds(20),
                         [this] { return run_ended_; })) {
      send(O_WRONLY | O_NONBLOCK, "HANG.TXT\nT\nc\nstill waiting\n");
    }
  }

  void send(int flags, const std::string& bytes) const {
    int fd = ::open(path_.c_str(), flags);
    if (fd < 0) return;
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool run_ended_ = false;
  std::thread thread_;
};

// A control file that is a named pipe: the run reads what the writer sends
// and ends when the writer closes it, with the files of a run that read the
// same bytes from a regular file, whether the writer is there at once or
// comes only after the program has started. (A pipe opened for reading and
// writing would never show the end of its data while this process writes it
// too.)
TEST_P(FileSystemFaults, ControlFileThatIsANamedPipe) {
  const std::string control = kCase1;
  Scratch regular;
  regular.write(GetParam().control, control);
  RunResult expected = run_program(GetParam().path, regular);
  ASSERT_EQ(expected.status, 0);

  using std::chrono_literals::operator""ms;
  for (std::chrono::milliseconds delay : {0ms, 500ms}) {
    SCOPED_TRACE("writer after " + std::to_string(delay.count()) + " ms");
    Scratch dir;
    ASSERT_EQ(::mkfifo(dir.at(GetParam().control).c_str(), 0600), 0);
    RunResult run;
    {
      PipeWriter writer(dir.at(GetParam().control), control, delay);
      run = run_program(GetParam().path, dir);
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(output_files(dir, GetParam().control),
              output_files(regular, GetParam().control));
  }
}

// An immutable file opens read-only even for root: the first write to it,
// the title record, is refused, and the file keeps its bytes.
class ImmutableFile {
 public:
  explicit ImmutableFile(const std::string& path) : path_(path) {
    set_ = change(FS_IMMUTABLE_FL, true);
  }
  ~ImmutableFile() {
    if (set_) change(FS_IMMUTABLE_FL, false);
  }
  bool set() const { return set_; }

 private:
  bool change(int flag, bool on) const {
    int fd = ::open(path_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }

  std::string path_;
  bool set_ = false;
};

TEST_P(FileSystemFaults, OutputFileThatOpensOnlyReadOnly) {
  Scratch dir;
  const std::string control = "OUT.TXT\nT\nc\n1 2 0 0 10\n";
  dir.write(GetParam().control, control);
  dir.write("OUT.TXT", "old contents\n");
  ImmutableFile immutable(dir.at("OUT.TXT"));
  if (!immutable.set()) {
    GTEST_SKIP() << "this file system or user cannot make a file immutable";
  }
  RunResult run = run_program(GetParam().path, dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, file_report("F6421", "WRITE", "OUT.TXT", "access denied"));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.read("OUT.TXT"), "old contents\n");
}

}  // namespace
}  // namespace e2e
