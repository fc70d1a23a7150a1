// The cases of a control file as the programs read them: the output file
// name (40 characters), the title (80), the comment (80) and the five reals
// in free form, four records per case until the file ends before a name.
#ifndef PYTHON_CONTROL_CASES_H_
#define PYTHON_CONTROL_CASES_H_

#include <string>
#include <vector>

namespace kovre_python {

struct ControlCase {
  std::string file_name;  // 40 characters, blank-filled
  std::string title;      // 80 characters, blank-filled
  std::string comment;    // 80 characters, blank-filled
  float R1 = 0.0f, R2 = 0.0f, STS = 0.0f, STC = 0.0f, TET0 = 0.0f;
};

struct ControlCases {
  std::vector<ControlCase> cases;  // the cases read in full
  std::string report;  // the failure report of a bad record, or empty
};

// Reads the file `name` holding `bytes` with the programs' record and
// free-form readers. A real that a case leaves unset (a null value, a slash)
// keeps its value from the case before, zero at the start, as in a run.
ControlCases read_control_cases(const std::string& name,
                                const std::string& bytes);

}  // namespace kovre_python

#endif  // PYTHON_CONTROL_CASES_H_
