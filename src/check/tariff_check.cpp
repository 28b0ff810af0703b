#include "check/tariff_check.h"

#include <algorithm>
#include <optional>
#include <string>

#include "check/findings.h"
#include "check/read_record.h"
#include "check/report_text.h"
#include "files/file_system.h"
#include "messages/messages.h"
#include "tariff/tariff_file.h"
#include "tariff/tariff_reader.h"

namespace tirmo::check {
namespace {

using messages::formatted;
using messages::translated;
using messages::translatedCount;

constexpr std::string_view kStandardInput = "-";

// Why a file could not be opened, asked of the file system only once the open has failed, so
// that nothing here waits on a pipe or a device either.
std::string whyNotOpened(const std::string& path, common::FailureNumber failure) {
  if (failure == common::FailureNumber::FileNotFound) return translated("no such file");
  const files::EntryKind kind = files::entryKind(path);
  if (kind == files::EntryKind::Directory) return translated("a directory, not a tariff file");
  if (kind == files::EntryKind::Other)
    return translated("not a regular file (a device, a pipe or a socket)");
  if (const auto refusal = files::readRefusal(path)) return *refusal;
  return translated("cannot be opened for reading");
}

// The severities stay English in every language, as the words of the form FILE:LINE: severity:
// that editors and build tools read (vim's errorformat, Emacs's compilation mode) whatever the
// language of the message after them.
std::string_view severityName(Severity severity) {
  switch (severity) {
    case Severity::Error:
      return "error";
    case Severity::Warning:
      return "warning";
    case Severity::Note:
      break;
  }
  return "note";
}

void writeLine(std::ostream& out, const std::string& name, LineNumber line, Severity severity,
               const std::string& text) {
  out << name << ':' << line << ": " << severityName(severity) << ": " << text << '\n';
}

std::string summary(const std::string& name, bool fails, std::size_t warnings, bool strict) {
  if (fails) {
    return formatted(
        translated("{1}: tirmo cannot read this file: started with it, tirmo would show "
                   "its screen that asks for the directory of its files."),
        {name});
  }
  if (warnings == 0) return formatted(translated("{1}: tirmo reads this file."), {name});
  if (strict) {
    return counted(
        warnings,
        translatedCount("{2}: tirmo reads this file, with 1 warning, a failure with --strict.",
                        "{2}: tirmo reads this file, with {1} warnings, a failure with --strict.",
                        warnings),
        {name});
  }
  return counted(warnings,
                 translatedCount("{2}: tirmo reads this file, with 1 warning.",
                                 "{2}: tirmo reads this file, with {1} warnings.", warnings),
                 {name});
}

// Checks one open file; returns its exit status.
int checkOpen(tariff::TariffFile& file, const std::string& name, const CheckSettings& settings,
              std::ostream& out) {
  ReadRecord record;
  ReadListener listener(record);
  readRecorded(file, record, listener);
  const ReportStyle style{settings.utf8, name};
  std::vector<Problem> lines = findProblems(record, listener.survey(), style);
  const auto warnings = static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(),
                    [](const Problem& problem) { return problem.severity == Severity::Warning; }));
  if (!settings.quiet) {
    for (Problem& note : fieldNotes(record, style))
      lines.push_back(std::move(note));
    // The problems of a line before the note of the field read from it.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
  }
  for (const Problem& problem : lines) {
    writeLine(out, name, problem.line, problem.severity, problem.text);
    for (const Hint& hint : problem.hints)
      writeLine(out, name, hint.line == 0 ? problem.line : hint.line, Severity::Note, hint.text);
  }
  const bool fails = record.failure.has_value();
  if (!settings.quiet) out << summary(name, fails, warnings, settings.strict) << '\n';
  return fails || (settings.strict && warnings > 0) ? 1 : 0;
}

// Checks the file at path, or standard input when there is none; returns its exit status.
int checkFile(const std::optional<std::string>& path, const std::string& name,
              const CheckSettings& settings, std::ostream& out, std::ostream& err) {
  std::optional<tariff::TariffFile> file;
  try {
    if (path) {
      file.emplace(*path);
    } else {
      file.emplace(tariff::TariffFile::StandardInput{});
    }
  } catch (const common::RunTimeFailure& failure) {
    err << messages::programLine(
        name + ": " +
        (path ? whyNotOpened(*path, failure.number) : std::string(translated("cannot be read"))));
    return 1;
  }
  return checkOpen(*file, name, settings, out);
}

}  // namespace

int checkTariffFiles(const std::vector<std::string>& files, const CheckSettings& settings,
                     std::ostream& out, std::ostream& err) {
  if (files.empty()) {
    std::string path;
    try {
      path = tariff::findTariffFile();
    } catch (const common::RunTimeFailure&) {
      err << messages::programLine(
          translated("no tariff file in the current directory: tirmo reads TIRMO.CFG, its name "
                     "in any letter case"));
      return 1;
    }
    return checkFile(path, path, settings, out, err);
  }
  int status = 0;
  for (const std::string& name : files) {
    const auto path = name == kStandardInput ? std::nullopt : std::optional(name);
    status = std::max(status, checkFile(path, name, settings, out, err));
  }
  return status;
}

}  // namespace tirmo::check
