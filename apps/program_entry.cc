/*
 * Sets up the floating-point environment, then the POSIX platform and the run as statics, and
 * hands control to the case driver, which never returns.
 */
#include "apps/program_entry.h"

#include "numeric/fp_environment.h"
#include "recio/platform/posix_platform.h"
#include "recio/run.h"

namespace apps {

void program_entry(int argc, char** argv, const driver::Program& program,
                   driver::Model& model) {
  numeric::init_floating_point();
  static recio::PosixPlatform platform(argc, argv);
  static recio::Run run(platform);
  driver::run_cases(program, model);
}

}  // namespace apps
