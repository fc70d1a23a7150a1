/*
 * Checks the POSIX platform on the real system: the errno-to-Status table, file calls in a fresh
 * temporary directory, how directories, devices and unacceptable names are told apart, a write to
 * a pipe without reader, and whole runs that end a child process with a report. Each fixture test
 * gets its own directory, made by mkdtemp and removed with all its contents afterwards.
 */
#include "recio/platform/posix_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "recio/record_writer.h"
#include "recio/run.h"
#include "recio/termination.h"
#include "recio/units.h"

namespace recio {
namespace {

namespace fs = std::filesystem;

class PosixPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (fs::temp_directory_path() / "recio_posix_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the string must be writable; if it fails the test
    // stops before dir_ is set.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) { return (dir_ / name).string(); }

  static std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // Binary mode keeps every byte, so the CR LF of records is compared as written.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  // With argc 0 the constructor copies no argument and never reads argv, yet it still ignores
  // SIGPIPE for the whole test process.
  PosixPlatform platform{0, nullptr};
};

// Rows follow the switch of status_of_errno case by case; EIO and EBADF stand for the default
// branch.
TEST(StatusOfErrnoTest, Table) {
  struct Row {
    int error;
    Status status;
  };
  const Row rows[] = {
      {ENOENT, Status::not_found},      {ENOTDIR, Status::not_found},
      {EACCES, Status::access_denied},  {EPERM, Status::access_denied},
      {EISDIR, Status::access_denied},  {EROFS, Status::access_denied},
      {ETXTBSY, Status::access_denied}, {EBUSY, Status::access_denied},
      {EEXIST, Status::exists},         {ENAMETOOLONG, Status::bad_name},
      {EINVAL, Status::bad_name},       {EILSEQ, Status::bad_name},
      {ELOOP, Status::bad_name},        {EMFILE, Status::too_many_open},
      {ENFILE, Status::too_many_open},  {ENOSPC, Status::disk_full},
      {EDQUOT, Status::disk_full},      {EPIPE, Status::broken_pipe},
      {EIO, Status::io_error},          {EBADF, Status::io_error},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.error);
    EXPECT_EQ(status_of_errno(row.error), row.status);
  }
}

TEST_F(PosixPlatformTest, OpenCreateReadWriteTruncate) {
  const std::string name = path("f.dat");
  EXPECT_FALSE(platform.exists(name));
  EXPECT_EQ(platform.open(name, false, Access::read_write).status,
            Status::not_found);
  OpenResult created = platform.open(name, true, Access::read_write);
  ASSERT_EQ(created.status, Status::ok);
  EXPECT_TRUE(platform.is_regular(created.handle));
  EXPECT_FALSE(platform.is_directory(created.handle));
  // A create opens with O_EXCL, so a second create of the same name gets EEXIST, whatever access
  // it asks.
  EXPECT_EQ(platform.open(name, true, Access::read_only).status,
            Status::exists);
  EXPECT_EQ(platform.write(created.handle, "abcdef", 6), Status::ok);
  EXPECT_EQ(platform.truncate(created.handle, 3), Status::ok);
  // Six bytes cut to three leave abc; from position 1 a read of up to eight bytes returns the two
  // bytes bc, and the next read returns zero at the end.
  EXPECT_EQ(platform.seek(created.handle, 1), Status::ok);
  char buffer[8];
  ReadResult read = platform.read(created.handle, buffer, sizeof buffer);
  EXPECT_EQ(read.status, Status::ok);
  EXPECT_EQ(std::string(buffer, read.count), "bc");
  EXPECT_EQ(platform.read(created.handle, buffer, sizeof buffer).count, 0u);

  OpenResult second = platform.open(name, false, Access::read_only);
  ASSERT_EQ(second.status, Status::ok);
  EXPECT_EQ(platform.identity(second.handle),
            platform.identity(created.handle));
  // A write through a read-only descriptor fails with EBADF, which falls to io_error.
  EXPECT_EQ(platform.write(second.handle, "x", 1), Status::io_error);
  platform.close(second.handle);
  platform.close(created.handle);
  EXPECT_EQ(contents(name), "abc");
}

// A directory opens read-only but refuses write access: that is how the
// record layer tells it from a file.
TEST_F(PosixPlatformTest, DirectoryIsDetected) {
  EXPECT_TRUE(platform.exists(dir_.string()));
  EXPECT_EQ(platform.open(dir_.string(), false, Access::read_write).status,
            Status::access_denied);
  OpenResult read_only = platform.open(dir_.string(), false, Access::read_only);
  ASSERT_EQ(read_only.status, Status::ok);
  EXPECT_TRUE(platform.is_directory(read_only.handle));
  platform.close(read_only.handle);
}

TEST_F(PosixPlatformTest, NamesTheSystemCannotTake) {
  EXPECT_EQ(
      platform.open(path("missing/f.dat"), true, Access::read_write).status,
      Status::not_found);
  const std::string with_nul = path("a") + std::string(1, '\0') + "b";
  // acceptable rejects the name before any system call; the system would see only the part before
  // the NUL, and the check below shows that no file a was made.
  EXPECT_FALSE(platform.exists(with_nul));
  EXPECT_EQ(platform.open(with_nul, true, Access::read_write).status,
            Status::bad_name);
  EXPECT_FALSE(fs::exists(path("a")));
  // A 300-byte component is longer than the 255-byte limit of common file systems and gives
  // ENAMETOOLONG.
  EXPECT_EQ(platform.open(path(std::string(300, 'n')), true, Access::read_write)
                .status,
            Status::bad_name);
}

TEST_F(PosixPlatformTest, DevicesAreNotRegular) {
  OpenResult null = platform.open("/dev/null", false, Access::read_write);
  ASSERT_EQ(null.status, Status::ok);
  EXPECT_FALSE(platform.is_regular(null.handle));
  platform.close(null.handle);
}

// SIGPIPE is ignored: a write to a pipe without reader fails instead of
// killing the process.
TEST_F(PosixPlatformTest, WriteToAPipeWithoutReaderIsBrokenPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  // The read end is closed, so the write gets EPIPE; with SIGPIPE ignored, the process lives and
  // sees broken_pipe.
  EXPECT_EQ(platform.write(ends[1], "x", 1), Status::broken_pipe);
  ::close(ends[1]);
}

// Whole runs on the real system, ending the real process.
TEST_F(PosixPlatformTest, RunsEndWithTheRightReport) {
  // EXPECT_EXIT runs each block in a child process, which must end with code 1 and a standard
  // error matching the pattern, its parentheses escaped for the regular expression; a directory as
  // unit gives F6414 on OPEN.
  EXPECT_EXIT(
      {
        recio::Run run(platform);
        open_unit(6, dir_.string());
      },
      ::testing::ExitedWithCode(1), "F6414: OPEN\\(" + dir_.string() + "\\)");
  // /dev/full refuses writes with ENOSPC, which becomes disk_full and the F6422 report naming the
  // device.
  EXPECT_EXIT(
      {
        recio::Run run(platform);
        open_unit(6, "/dev/full");
        const std::string text(2000, 'x');
        const Item record[] = {std::string_view(text)};
        write_formatted(6, "(A)", record);
      },
      ::testing::ExitedWithCode(1), "F6422: WRITE\\(/dev/full\\)");
  const std::string out = path("out.dat");
  // fail_math ends the run with M6103, yet the record written before it reaches the file with its
  // CR LF, as the parent checks after the child has exited.
  EXPECT_EXIT(
      {
        recio::Run run(platform);
        open_unit(6, out);
        const Item record[] = {"TITLE"};
        write_formatted(6, "(A)", record);
        fail_math(kDivideByZero);
      },
      ::testing::ExitedWithCode(1), "M6103: MATH");
  EXPECT_EQ(contents(out), "TITLE\r\n");
}

}  // namespace
}  // namespace recio
