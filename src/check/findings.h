// The problems of a tariff file: what the reader's steps show (a marker not found, the file ending
// inside a group, a number too large, value lines that are no clean number or a marker), set
// against what the bytes show (line ends, the encoding, a Ctrl-Z, lines that look like markers).
#pragma once

#include <string>
#include <vector>

#include "check/file_survey.h"
#include "check/read_record.h"

namespace tirmo::check {

struct Problem {
  int line;
  bool failure;  // what makes the read fail; every other problem is a warning
  std::string text;
  std::vector<std::string> hints;
};

struct ReportStyle {
  bool utf8;             // the output takes UTF-8
  std::string fileName;  // the file as a command line names it
};

// The problems in the order of their lines.
std::vector<Problem> findProblems(const ReadRecord& record, const FileSurvey& survey,
                                  const ReportStyle& style);

}  // namespace tirmo::check
