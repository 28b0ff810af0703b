// The problems of a tariff file: what the reader's steps show (a marker not found, the file ending
// inside a group, a number too large, value lines that are no clean number or a marker, lines cut
// at 255 characters), set against what the bytes show (line ends, the encoding, a Ctrl-Z, lines
// that look like markers); and the fields as read, with the line each comes from.
#pragma once

#include <string>
#include <vector>

#include "check/file_survey.h"
#include "check/read_record.h"
#include "check/report_text.h"

namespace tirmo::check {

enum class Severity { Error, Warning, Note };

// A note that goes with a problem, on its own line: the line it names, or the problem's.
struct Hint {
  LineNumber line;
  ReportText text;
};

struct Problem {
  LineNumber line;
  Severity severity;  // Error: what makes the read fail
  ReportText text;
  std::vector<Hint> hints;
};

struct ReportStyle {
  std::string fileName;        // the file as the command line named it; "-" for standard input
  Shell shell = Shell::Posix;  // the shell the repairs are commands of
};

// A field as the file shows it, with the table's name in brackets: "# vain" value (perCallCharge),
// "# Kauk" value 2 (bandFirstRate[2]).
ReportText fieldName(std::size_t group, int value);

// The problems in the order of their lines.
std::vector<Problem> findProblems(const ReadRecord& record, const FileSurvey& survey,
                                  const ReportStyle& style);

// Each field stored, as a note on the line it is read from: its value and the line's text.
std::vector<Problem> fieldNotes(const ReadRecord& record);

}  // namespace tirmo::check
