#include "fuzz/run_checks.h"

#include <optional>

#include "recio/failures/failure_table.h"

namespace fuzz {
namespace {

constexpr std::string_view kStop = "Stop - Program terminated.\r\n";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kReportStart = "\r\nrun-time error ";
constexpr std::string_view kRefusalStart = "\r\ncase stored in \"";

// True when the failure table gives the number to reports of the
// statement.
bool number_of_statement(std::string_view number, recio::Statement statement) {
  for (const recio::Failure& failure : recio::all_failures()) {
    if (failure.number == number && failure.reported_by(statement)) {
      return true;
    }
  }
  return false;
}

bool takes(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// Takes the rest of a line and its CR LF; false when the line is not ended
// so or holds a lone CR or LF.
bool takes_line(std::string_view& s, std::string_view& line) {
  std::size_t end = s.find_first_of("\r\n");
  if (end == std::string_view::npos || s.substr(end, 2) != kCrLf) return false;
  line = s.substr(0, end);
  s.remove_prefix(end + 2);
  return true;
}

// The statement whose text follows the failure number, taken off `s`; none
// when no statement's text follows or the number is not one of its numbers.
std::optional<recio::Statement> statement_of(std::string_view& s,
                                             std::string_view number) {
  for (recio::Statement statement : recio::kStatements) {
    std::string_view text = recio::statement_text(statement);
    if (!s.starts_with(text)) continue;
    if (!number_of_statement(number, statement)) return std::nullopt;
    s.remove_prefix(text.size());
    return statement;
  }
  return std::nullopt;
}

// One report at the start of `s`, taken off it.
std::string takes_report(std::string_view& s) {
  std::string_view line;
  if (takes(s, kRefusalStart)) {
    return takes_line(s, line) && line.find("\" refused: ") != line.npos
               ? ""
               : "a malformed refusal of a case";
  }
  if (!takes(s, kReportStart)) return "no report starts here";
  std::string_view number = s.substr(0, 5);
  s.remove_prefix(number.size());
  std::optional<recio::Statement> statement = statement_of(s, number);
  if (!statement) {
    return "failure number " + std::string(number) + " with a wrong statement";
  }
  if (recio::statement_text(*statement).ends_with('(')) {
    // The file name, ")" CR LF, then "- " and the message, or CR LF alone
    // for an empty message.
    if (!takes_line(s, line) || !line.ends_with(')')) {
      return "a file name not closed by \")\" CR LF";
    }
    if (takes(s, kCrLf)) return "";
    if (!takes(s, "- ")) return "no \"- \" before the message";
  }
  if (!takes_line(s, line) || line.empty()) return "no message line";
  return "";
}

}  // namespace

std::string report_problem(std::string_view err) {
  if (err.empty()) return "no failure report";
  while (!err.empty()) {
    std::string problem = takes_report(err);
    if (!problem.empty()) return problem;
  }
  return "";
}

std::string ending_problem(int status, std::string_view out,
                           std::string_view err) {
  // A case may write its table to standard error (the device ERR): what
  // comes before the first report is not checked.
  std::size_t report =
      std::min(err.find(kReportStart), err.find(kRefusalStart));
  if (status == 0) {
    if (report != std::string_view::npos) return "status 0 with a report";
    // After console records: the CR LF that ends the last one, the stop
    // line, and the CR LF of the exit hook for the line still marked open.
    if (out != kStop && !out.ends_with("\r\n" + std::string(kStop) + "\r\n")) {
      return "status 0 without the stop line at the end";
    }
    return "";
  }
  if (status != 1) return "exit status " + std::to_string(status);
  // The exit hook ends an open console line; a question for a file name is
  // no record and stays as it was asked.
  if (!out.empty() && !out.ends_with(kCrLf) && !out.ends_with("? ")) {
    return "a console line left open after a failure";
  }
  if (report == std::string_view::npos) return "status 1 without a report";
  return report_problem(err.substr(report));
}

std::string records_problem(std::string_view file) {
  constexpr std::size_t kRecord = 82;
  if (file.size() % kRecord != 0) return "not whole records";
  for (std::size_t at = 0; at < file.size(); at += kRecord) {
    std::string_view record = file.substr(at, kRecord);
    if (record.substr(80) != kCrLf ||
        record.substr(0, 80).find_first_of("\r\n") != record.npos) {
      return "record at byte " + std::to_string(at) +
             " is not 80 characters and CR LF";
    }
  }
  return "";
}

}  // namespace fuzz
