#include "check/tariff_check.h"

#include <algorithm>
#include <string>

#include "check/file_survey.h"
#include "check/findings.h"
#include "check/read_record.h"
#include "check/report_text.h"
#include "files/file_system.h"
#include "files/input_file.h"
#include "tariff/tariff_reader.h"

namespace tirmo::check {
namespace {

// Why a file could not be opened, asked of the file system only once the open has failed, so
// that nothing here waits on a pipe or a device either.
std::string whyNotOpened(const std::string& path, common::FailureNumber failure) {
  if (failure == common::FailureNumber::FileNotFound) return "no such file";
  const files::EntryKind kind = files::entryKind(path);
  if (kind == files::EntryKind::Directory) return "a directory, not a tariff file";
  if (kind == files::EntryKind::Other) return "not a regular file (a device, a pipe or a socket)";
  if (const auto refusal = files::readRefusal(path)) return *refusal;
  return "cannot be opened for reading";
}

// Blanks after text up to the column, and at least one.
void padTo(std::string& text, std::size_t column) {
  text.resize(std::max(text.size() + 1, column), ' ');
}

void writeFields(const ReadRecord& record, const FileSurvey& survey, bool utf8, std::ostream& out) {
  out << "Fields, with the line each is read from and the value tirmo stores:\n";
  const bool any = std::any_of(record.steps.begin(), record.steps.end(), [](const ReadStep& step) {
    return step.kind == ReadStep::Kind::ValueLine && step.stored;
  });
  if (!any) out << "  none\n";
  for (const ReadStep& step : record.steps) {
    if (step.kind != ReadStep::Kind::ValueLine || !step.stored) continue;
    std::string line = "  line " + std::to_string(survey.lineAt(step.offset));
    padTo(line, 13);
    line += fieldName(step.group, step.value);
    padTo(line, 32);
    if (tariff::kTariffGroups[step.group].type == tariff::FieldType::Text) {
      line += quoted(step.line, utf8);
    } else {
      line += storedNumber(record.table, step.group, step.value);
      padTo(line, 46);
      line += "from " + quoted(step.line, utf8);
    }
    out << line << "\n";
  }
}

void writeProblems(const std::vector<Problem>& problems, std::ostream& out) {
  out << "\nProblems:\n";
  if (problems.empty()) out << "  none\n";
  for (const Problem& problem : problems) {
    out << "  line " << problem.line << (problem.failure ? ": error: " : ": warning: ")
        << problem.text << "\n";
    for (const std::string& hint : problem.hints)
      out << "      " << hint << "\n";
  }
}

void writeVerdict(const std::vector<Problem>& problems, bool fails, std::ostream& out) {
  if (fails) {
    out << "\nResult: tirmo cannot read this file; started with it, tirmo would show its screen "
           "that asks for the directory of its files.\n";
    return;
  }
  out << "\nResult: tirmo reads this file";
  if (!problems.empty()) {
    out << ", with " << problems.size() << (problems.size() == 1 ? " warning" : " warnings");
  }
  out << ".\n";
}

}  // namespace

int checkTariffFile(const std::optional<std::string>& file, bool utf8, std::ostream& out,
                    std::ostream& err) {
  std::string path;
  try {
    path = file ? *file : tariff::findTariffFile();
  } catch (const common::RunTimeFailure&) {
    err << "tirmo: no tariff file in the current directory: tirmo reads TIRMO.CFG, its name in "
           "any letter case\n";
    return 1;
  }
  const ReadRecord record = readRecorded(path);
  if (!record.opened) {
    err << "tirmo: " << path << ": " << whyNotOpened(path, *record.failure) << "\n";
    return 1;
  }
  const FileSurvey survey(files::readWholeFile(path).value_or(""));
  const auto problems = findProblems(record, survey, {utf8, path});
  out << "Tariff file " << path << "\n\n";
  writeFields(record, survey, utf8, out);
  writeProblems(problems, out);
  writeVerdict(problems, record.failure.has_value(), out);
  return record.failure ? 1 : 0;
}

}  // namespace tirmo::check
