// The checks that the fuzz targets and the fault sweep apply to every whole
// run: well-formed ends and reports, output files of whole records.
#include "fuzz/run_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace fuzz {
namespace {

// Pads text with spaces to 80 characters and adds CR LF, so record80("T") is 82 bytes, one whole
// record.
std::string record80(const std::string& text) {
  return text + std::string(80 - text.size(), ' ') + "\r\n";
}

TEST(RunChecks, TellWellFormedEndsFromOthers) {
  const std::string stop = "Stop - Program terminated.\r\n";
  // A read failure report whose number F6501 the failure table gives to READ, so it is well formed
  // on its own.
  const std::string eof =
      "\r\nrun-time error F6501: READ(KOVREN.DAT)\r\n- end of file "
      "encountered\r\n";
  struct Row {
    const char* what;
    int status;
    std::string out, err;
    bool well_formed;
  };
  // Each row gives a status, standard output and standard error, and whether they end well. The
  // stop line must be followed by the exit hook's CR LF when a console line was written. F6501
  // passes with READ but is refused with WRITE. A status other than 0 or 1 is never well formed.
  const Row rows[] = {
      {"empty control file", 0, stop, "", true},
      {"after a case", 0, "x\r\nWAIT \r\n" + stop + "\r\n", "", true},
      {"stop line without the hook's line end", 0, "x\r\n" + stop, "", false},
      {"status 0 with a report", 0, stop, eof, false},
      {"a table on standard error", 0, stop, " .5000\r\n .5000", true},
      {"a read report", 1, "x\r\n", eof, true},
      {"a table on standard error, then a report", 1, "", "\r\n .50" + eof,
       true},
      {"a console line left open", 1, "x", eof, false},
      {"the question for a name left open", 1, "UNIT 6? ",
       "\r\nrun-time error F6501: OPEN()\r\n- end of file encountered\r\n",
       true},
      {"a math report", 1, "",
       "\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n", true},
      {"two reports, the second from the exit hook", 1, "",
       eof + "\r\nrun-time error F6422: CLOSE(OUT.TXT)\r\n- disk full\r\n",
       true},
      {"an empty message", 1, "", "\r\nrun-time error F6422: WRITE(A)\r\n\r\n",
       true},
      {"a refused case", 1, "",
       "\r\ncase stored in \"A\" refused: too many bins\r\n", true},
      {"a number of another statement", 1, "",
       "\r\nrun-time error F6501: WRITE(A)\r\n- disk full\r\n", false},
      {"no \"- \" before the message", 1, "",
       "\r\nrun-time error F6501: READ(A)\r\nend of file\r\n", false},
      {"a lone LF", 1, "",
       "\r\nrun-time error F6501: READ(A)\r\n- end of file\n", false},
      {"no report", 1, "", "", false},
      {"a crash", 134, "", "", false},
  };
  for (const Row& row : rows) {
    // SCOPED_TRACE names the row in any failure; only whether a problem is found is compared, not
    // its wording.
    SCOPED_TRACE(row.what);
    EXPECT_EQ(ending_problem(row.status, row.out, row.err).empty(),
              row.well_formed);
  }
}

TEST(RunChecks, OutputFilesHoldWholeRecords) {
  // An empty file holds zero records and passes.
  EXPECT_EQ(records_problem(""), "");
  EXPECT_EQ(records_problem(record80("T") + record80("")), "");
  // Dropping the first byte leaves 81 bytes, not a multiple of 82.
  EXPECT_NE(records_problem(record80("T").substr(1)), "");
  // The right length but LF CR instead of CR LF must fail the record check.
  EXPECT_NE(records_problem(std::string(80, 'x') + "\n\r"), "");
}

}  // namespace
}  // namespace fuzz
