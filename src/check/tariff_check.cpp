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

// Why standard input is not read, looked at before it is; nothing when it is read.
std::optional<std::string> whyStandardInputNotRead(files::StandardInputKind kind,
                                                   bool readAlready) {
  if (readAlready) return translated("standard input was read already, for the - before this one");
  switch (kind) {
    case files::StandardInputKind::Closed:
      return translated("standard input is closed");
    case files::StandardInputKind::Directory:
      return translated("standard input is a directory, not a tariff file");
    case files::StandardInputKind::Terminal:
    case files::StandardInputKind::Readable:
      break;
  }
  return std::nullopt;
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

// The lines of a file's report, each written out in the output's form as soon as it is made.
class Report {
 public:
  Report(const OutputForm& form, ReportOutput& out) : form_(form), out_(out) {}

  void line(const ReportText& text) {
    out_.text += written(text, form_);
    out_.text += '\n';
  }
  void line(const std::string& name, LineNumber at, Severity severity, const ReportText& text) {
    line(ReportText::place(name) + ":" + std::to_string(at) + ": " +
         std::string(severityName(severity)) + ": " + text);
  }

 private:
  const OutputForm& form_;
  ReportOutput& out_;
};

ReportText summary(const std::string& name, bool fails, std::size_t warnings, bool strict) {
  const ReportText file = ReportText::place(name);
  if (fails) {
    return sentence(
        translated("{1}: tirmo cannot read this file: started with it, tirmo would show "
                   "its screen that asks for the directory of its files."),
        {file});
  }
  if (warnings == 0) return sentence(translated("{1}: tirmo reads this file."), {file});
  if (strict) {
    return counted(
        warnings,
        translatedCount("{2}: tirmo reads this file, with 1 warning, a failure with --strict.",
                        "{2}: tirmo reads this file, with {1} warnings, a failure with --strict.",
                        warnings),
        {file});
  }
  return counted(warnings,
                 translatedCount("{2}: tirmo reads this file, with 1 warning.",
                                 "{2}: tirmo reads this file, with {1} warnings.", warnings),
                 {file});
}

// Checks one open file; returns its exit status.
int checkOpen(tariff::TariffFile& file, const std::string& name, const CheckSettings& settings,
              ReportOutput& out) {
  ReadRecord record;
  ReadListener listener(record);
  readRecorded(file, record, listener);
  const ReportStyle style{name, settings.output.shell};
  std::vector<Problem> lines = findProblems(record, listener.survey(), style);
  const auto warnings = static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(),
                    [](const Problem& problem) { return problem.severity == Severity::Warning; }));
  if (!settings.quiet) {
    for (Problem& note : fieldNotes(record))
      lines.push_back(std::move(note));
    // The problems of a line before the note of the field read from it.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
  }
  Report report(settings.output, out);
  for (const Problem& problem : lines) {
    report.line(name, problem.line, problem.severity, problem.text);
    for (const Hint& hint : problem.hints)
      report.line(name, hint.line == 0 ? problem.line : hint.line, Severity::Note, hint.text);
  }
  const bool fails = record.failure.has_value();
  if (!settings.quiet) report.line(summary(name, fails, warnings, settings.strict));
  return fails || (settings.strict && warnings > 0) ? 1 : 0;
}

// A line of the program's on standard error, sent at once: it may tell of what comes after it (a
// file to be typed on the terminal).
void tell(const ReportText& line, const CheckSettings& settings, ReportOutput& err) {
  err.text += written(line, settings.output);
  err.flush();
}

// The program's line on standard error about the file: the name is a report text, put into the
// program's line as its message.
void aboutFile(const std::string& name, const std::string& why, const CheckSettings& settings,
               ReportOutput& err) {
  tell(sentence(messages::programLine("{1}"), {ReportText::place(name) + ": " + why}), settings,
       err);
}

// Checks the file at path, or standard input when there is none; returns its exit status.
int checkFile(const std::optional<std::string>& path, const std::string& name,
              const CheckSettings& settings, ReportOutput& out, ReportOutput& err) {
  std::optional<tariff::TariffFile> file;
  try {
    if (path) {
      file.emplace(*path);
    } else {
      file.emplace(tariff::TariffFile::StandardInput{});
    }
  } catch (const common::RunTimeFailure& failure) {
    aboutFile(name,
              path ? whyNotOpened(*path, failure.number)
                   : std::string(translated("standard input cannot be read")),
              settings, err);
    return 1;
  }
  return checkOpen(*file, name, settings, out);
}

}  // namespace

int checkTariffFiles(const std::vector<std::string>& files, const CheckSettings& settings,
                     ReportOutput& out, ReportOutput& err) {
  if (files.empty()) {
    std::optional<std::string> path;
    try {
      path = tariff::findTariffFile();
    } catch (const common::RunTimeFailure&) {
      tell(ReportText(messages::programLine(
               translated("no tariff file in the current directory: tirmo reads TIRMO.CFG, its "
                          "name in any letter case"))),
           settings, err);
      return 1;
    }
    // Named as the directory spells it, without the "./" of the path it is opened by.
    const std::string name = path->substr(path->find_last_of('/') + 1);
    const int status = checkFile(path, name, settings, out, err);
    out.flush();
    return status;
  }
  int status = 0;
  bool standardInputRead = false;
  for (const std::string& name : files) {
    int fileStatus = 0;
    if (name != kStandardInput) {
      fileStatus = checkFile(name, name, settings, out, err);
    } else if (const auto why =
                   whyStandardInputNotRead(files::standardInputKind(), standardInputRead)) {
      aboutFile(name, *why, settings, err);
      fileStatus = 1;
    } else {
      if (files::standardInputKind() == files::StandardInputKind::Terminal) {
        aboutFile(
            name,
            translated(
                "standard input is the terminal: type the tariff file there, and "
                "end it as the terminal ends a file (Ctrl-D, or on Windows Ctrl-Z and Enter)"),
            settings, err);
      }
      standardInputRead = true;
      fileStatus = checkFile(std::nullopt, name, settings, out, err);
    }
    out.flush();
    status = std::max(status, fileStatus);
  }
  return status;
}

}  // namespace tirmo::check
