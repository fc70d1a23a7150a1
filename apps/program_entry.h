// The common entry of both programs: the real platform, the run, the cases.
#ifndef APPS_PROGRAM_ENTRY_H_
#define APPS_PROGRAM_ENTRY_H_

#include "driver/case_driver.h"
#include "driver/model.h"

namespace apps {

// Runs the program on the control file of the working directory; the run
// ends the process with the stop message or a failure report.
[[noreturn]] void program_entry(int argc, char** argv,
                                const driver::Program& program,
                                driver::Model& model);

}  // namespace apps

#endif  // APPS_PROGRAM_ENTRY_H_
