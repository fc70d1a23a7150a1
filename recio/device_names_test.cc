#include "recio/device_names.h"

#include <gtest/gtest.h>

namespace recio {
namespace {

TEST(DeviceNamesTest, StemIsThePartBeforeTheLastPoint) {
  EXPECT_EQ(name_stem("CON"), "CON");
  EXPECT_EQ(name_stem("con.txt"), "con");
  EXPECT_EQ(name_stem("NUL.A.B"), "NUL.A");
  EXPECT_EQ(name_stem("PRN."), "PRN");
  EXPECT_EQ(name_stem(".CON"), "");
}

TEST(DeviceNamesTest, DeviceOfAName) {
  struct Row {
    const char* name;
    Device device;
  };
  const Row rows[] = {
      {"CON", Device::console},
      {"con", Device::console},
      {"Con.Txt", Device::console},
      {"CON.", Device::console},
      {"USER", Device::console},
      {"ERR", Device::error},
      {"err", Device::error},
      {"NUL", Device::null},
      {"nul.dat", Device::null},
      {"NUL.A.B", Device::none},  // the stem is NUL.A
      {"PRN", Device::unavailable},
      {"PRN.TXT", Device::unavailable},
      {"lpt1", Device::unavailable},
      {"LPT4", Device::unavailable},
      {"COM1", Device::unavailable},
      {"com4.out", Device::unavailable},
      {"AUX.DAT", Device::unavailable},
      {"LINE", Device::unavailable},
      // With an extension the names beginning with E, L or U are files.
      {"LPT1.TXT", Device::none},
      {"lpt2.", Device::none},
      {"ERR.LOG", Device::none},
      {"USER.DAT", Device::none},
      {"LINE.X", Device::none},
      // Neither a longer or shorter name, nor a folder in front of it, nor
      // an unknown port.
      {"CONS", Device::none},
      {"CO", Device::none},
      {"LPT5", Device::none},
      {"COM0", Device::none},
      {"sub/CON", Device::none},
      {" CON", Device::none},
      {"", Device::none},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(device_of(row.name), row.device);
  }
}

}  // namespace
}  // namespace recio
