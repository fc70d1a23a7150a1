#include "apps/program_entry.h"

#include "recio/posix_platform.h"
#include "recio/run.h"

namespace apps {

int program_entry(int argc, char** argv, const driver::Program& program,
                 driver::Model& model) {
  static recio::PosixPlatform platform(argc, argv);
  static recio::Run run(platform);
  driver::run_cases(program, model);
}

}  // namespace apps
