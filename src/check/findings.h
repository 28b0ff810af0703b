// The problems of a tariff file: what the reader's steps show (a marker not found, the file ending
// inside a group, a number too large, value lines that are no clean number or a marker, lines cut
// at 255 characters), set against what the bytes show (line ends, the encoding, a Ctrl-Z, lines
// that look like markers); and the fields as read, with the line each comes from.
#pragma once

#include <string>
#include <vector>

#include "check/file_survey.h"
#include "check/read_record.h"

namespace tirmo::check {

enum class Severity { Error, Warning, Note };

// A note that goes with a problem, on its own line: the line it names, or the problem's.
struct Hint {
  LineNumber line;
  std::string text;
};

struct Problem {
  LineNumber line;
  Severity severity;  // Error: what makes the read fail
  std::string text;
  std::vector<Hint> hints;
};

struct ReportStyle {
  bool utf8;             // the output takes UTF-8
  std::string fileName;  // the file as the command line named it; "-" for standard input
};

// A field as the file shows it, with the table's name in brackets: "# vain" value (perCallCharge),
// "# Kauk" value 2 (bandFirstRate[2]). The marker in UTF-8 when the output takes it.
std::string fieldName(std::size_t group, int value, bool utf8);

// The problems in the order of their lines.
std::vector<Problem> findProblems(const ReadRecord& record, const FileSurvey& survey,
                                  const ReportStyle& style);

// Each field stored, as a note on the line it is read from: its value and the line's text.
std::vector<Problem> fieldNotes(const ReadRecord& record, const ReportStyle& style);

}  // namespace tirmo::check
