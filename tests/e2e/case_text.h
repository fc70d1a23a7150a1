// The bytes of control files, output files, console records and reports
// that the end-to-end tests expect.
#ifndef TESTS_E2E_CASE_TEXT_H_
#define TESTS_E2E_CASE_TEXT_H_

#include <cstddef>
#include <string>

namespace e2e {

inline const std::string kStopLine = "Stop - Program terminated.\r\n";

// The text filled up with blanks to `width` characters.
inline std::string padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// A record of an output file: the text filled up with blanks to its 80
// characters, then CR LF.
inline std::string record80(const std::string& text) {
  return padded(text, 80) + "\r\n";
}

// The 80 table records of a case whose every ratio is 1.0, as kovren's with
// STS = STC = 0.
inline std::string table_of_ones() {
  std::string record;
  for (int f = 0; f < 8; ++f) record += "1.00000000";
  std::string table;
  for (int r = 0; r < 80; ++r) table += record + "\r\n";
  return table;
}

// The failure report of a statement that names a file.
inline std::string file_report(const std::string& number,
                               const std::string& statement,
                               const std::string& name,
                               const std::string& message) {
  return "\r\nrun-time error " + number + ": " + statement + "(" + name +
         ")\r\n- " + message + "\r\n";
}

}  // namespace e2e

#endif  // TESTS_E2E_CASE_TEXT_H_
