// The tariff file checker on any file, its findings held against a model of the file written
// here from the file format alone: the lines as the line rules cut them, read one after another
// with no bulk passes and no buffer, the groups found among them, and the lines as an editor
// counts them. Every field is listed once, in the order of the groups, on the line its value line
// begins on; every value line that begins inside the bytes of another line (after a cut at 255
// characters) is warned of, and no other; the LFs alone are counted as a plain count finds them;
// a group that the model runs out of file for is an error. The verdict is the program's: 0
// exactly when readTariffs reads the same file without failure. The report is UTF-8 or, when
// asked for, ASCII, and nothing goes to the error stream for a file that opens.
#include "check/tariff_check.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "check/findings.h"
#include "check/read_record.h"
#include "check/report_text.h"
#include "common/failure.h"
#include "common/text_charset.h"
#include "encodings.h"
#include "fuzz_input.h"
#include "private_tariff_file.h"
#include "tariff/tariff_reader.h"

namespace {

using tirmo::fuzz::check;
using tirmo::tariff::kTariffGroups;

constexpr std::size_t kLineLimit = 255;

bool programReads() {
  tirmo::tariff::TariffTable table;
  std::optional<tirmo::tariff::TariffFile> file1;
  try {
    tirmo::tariff::readTariffs(table, file1);
  } catch (const tirmo::common::RunTimeFailure&) {
    return false;
  }
  return true;
}

struct ModelLine {
  std::size_t start;
  std::string text;
};

// The lines of the file by the line rules, one byte at a time.
std::vector<ModelLine> modelLines(std::string_view file) {
  file = file.substr(0, file.find('\x1A'));
  std::vector<ModelLine> lines;
  std::size_t at = 0;
  const auto next = [&](char c) { return at < file.size() && file[at] == c; };
  const auto skipLineFeeds = [&] {
    while (next('\n'))
      ++at;
  };
  while (at < file.size()) {
    ModelLine line{at, {}};
    while (at < file.size()) {
      const char c = file[at++];
      if (c == '\r' && (line.text.empty() || line.text.back() != '\n')) {
        skipLineFeeds();
        break;
      }
      line.text += c;
      if (line.text.size() < kLineLimit) continue;
      if (c == ' ' || c == '\t' || c == '"') {
        while (next(' ') || next('\t'))
          ++at;
        if (next(',')) {
          ++at;
        } else if (next('\r')) {
          ++at;
          skipLineFeeds();
        } else if (next('\n') && at + 1 < file.size() &&
                   (file[at + 1] == '\r' || file[at + 1] == '\n')) {
          at += 2;
          skipLineFeeds();
        }
      } else if (c == '\n') {
        if (next('\r') || next('\n')) {
          ++at;
          skipLineFeeds();
        }
      } else if (c == '\r') {
        skipLineFeeds();
      } else if (c != ',') {
        --at;  // read again as the first character of the next line
      }
      break;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

struct ModelValue {
  std::size_t group;
  int value;
  std::size_t start;
};

struct ModelRead {
  std::vector<ModelValue> values;
  std::optional<std::size_t> searchFailed;  // the group whose marker was never found
  bool endedInGroup = false;
};

ModelRead modelRead(const std::vector<ModelLine>& lines) {
  ModelRead read;
  auto line = lines.begin();
  for (std::size_t group = 0; group < kTariffGroups.size(); ++group) {
    while (line != lines.end() && !line->text.starts_with(kTariffGroups[group].marker))
      ++line;
    if (line == lines.end()) {
      read.searchFailed = group;
      return read;
    }
    ++line;
    for (int value = 0; value < kTariffGroups[group].valueLines; ++value, ++line) {
      if (line == lines.end()) {
        read.endedInGroup = true;
        return read;
      }
      read.values.push_back({group, value, line->start});
    }
  }
  return read;
}

// The number of the line that holds offset, as an editor counts lines: CR LF, a CR alone and a
// LF alone each end one.
std::int64_t plainLine(std::string_view file, std::size_t offset) {
  std::int64_t line = 1;
  for (std::size_t at = 0; at < offset && at < file.size(); ++at) {
    if (file[at] == '\r' || (file[at] == '\n' && (at == 0 || file[at - 1] != '\r'))) ++line;
  }
  return line;
}

bool atPlainLineStart(std::string_view file, std::size_t offset) {
  return offset == 0 || file[offset - 1] == '\r' || file[offset - 1] == '\n';
}

std::size_t loneLineFeeds(std::string_view file) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < file.size(); ++at)
    if (file[at] == '\n' && (at == 0 || file[at - 1] != '\r')) ++count;
  return count;
}

// A text of the report as the UTF-8 or ASCII output shows it.
std::string shown(const tirmo::check::ReportText& text, bool utf8) {
  return tirmo::check::written(
      text, {.charset = utf8 ? &tirmo::common::utf8Charset() : &tirmo::common::asciiCharset()});
}

void failWith(const char* what, const std::vector<tirmo::check::Problem>& problems) {
  for (const auto& problem : problems) {
    std::fprintf(stderr, "%lld: %s\n", static_cast<long long>(problem.line),
                 shown(problem.text, true).c_str());
  }
  tirmo::fuzz::violated(what);
}

void checkFindings(std::string_view bytes, const std::string& path, bool utf8, int status) {
  using namespace tirmo::check;
  ReadRecord record;
  ReadListener listener(record);
  tirmo::tariff::TariffFile file(path);
  readRecorded(file, record, listener);
  const ReportStyle style{path};
  const std::vector<Problem> problems = findProblems(record, listener.survey(), style);
  const std::vector<Problem> notes = fieldNotes(record);
  const ModelRead model = modelRead(modelLines(bytes));

  check(notes.size() <= model.values.size(), "more fields listed than the file has value lines");
  check(status == 1 || notes.size() == model.values.size(), "a field of the file not listed");
  check(!(model.searchFailed || model.endedInGroup) || status == 1,
        "a file that ends before its last value line passes");
  for (std::size_t index = 0; index < model.values.size(); ++index) {
    const ModelValue& value = model.values[index];
    const std::string name = shown(fieldName(value.group, value.value), utf8);
    const std::int64_t line = plainLine(bytes, value.start);
    if (index < notes.size()) {
      check(shown(notes[index].text, utf8).starts_with(name + ": "),
            "the fields are not in the groups' order");
      check(notes[index].line == line, "a field listed on another line than its value line's");
    }
    if (index >= notes.size()) continue;
    const std::string cut = name + ": tirmo reads this value line from character ";
    const bool warned = std::any_of(problems.begin(), problems.end(), [&](const Problem& p) {
      return p.line == line && p.severity == Severity::Warning &&
             shown(p.text, utf8).starts_with(cut);
    });
    if (warned == atPlainLineStart(bytes, value.start)) {
      failWith(warned ? "a value line at the start of a line is warned of as cut"
                      : "a value line that begins inside a line is not warned of",
               problems);
    }
  }

  const std::size_t lfs = loneLineFeeds(bytes);
  const std::regex lfWarning("^([0-9]+) lines? ends? in a LF alone");
  std::size_t told = 0;
  const std::int64_t lines = plainLine(bytes, bytes.size());
  for (const Problem& problem : problems) {
    if (problem.line < 1 || problem.line > lines)
      failWith("a problem on no line of the file", problems);
    std::smatch match;
    const std::string text = shown(problem.text, utf8);
    if (std::regex_search(text, match, lfWarning)) told = std::stoul(match[1]);
  }
  if (told != lfs) failWith("the LFs alone counted otherwise", problems);
  // A number too large for its field ends the read before the model's end: nothing after it is
  // reported.
  const bool readToTheEnd = notes.size() == model.values.size();
  if (model.searchFailed && readToTheEnd) {
    const std::string marker =
        "marker " +
        shown(tirmo::check::ReportText::fileText(kTariffGroups[*model.searchFailed].marker), utf8);
    const bool reported = std::any_of(problems.begin(), problems.end(), [&](const Problem& p) {
      return p.severity == Severity::Error &&
             shown(p.text, utf8).find(marker + " not found") != std::string::npos;
    });
    if (!reported) failWith("a marker the file lacks is not reported", problems);
  }
  if (model.endedInGroup && readToTheEnd) {
    const bool reported = std::any_of(problems.begin(), problems.end(), [](const Problem& p) {
      return p.severity == Severity::Error &&
             shown(p.text, true).starts_with("the file ends inside the group");
    });
    if (!reported) failWith("a group the file ends inside is not reported", problems);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tirmo::fuzz::FuzzInput input(data, size);
  const auto setting = input.take<std::uint8_t>();
  const bool utf8 = setting % 2 == 1;
  const bool named = setting / 2 % 2 == 1;  // the file named, or the current directory's
  const std::string_view bytes = input.rest();
  const std::string path = tirmo::fuzz::writeTariffFile(bytes);
  const tirmo::fuzz::InPrivateDirectory inside;
  tirmo::check::ReportOutput out;
  tirmo::check::ReportOutput err;
  const int status =
      tirmo::check::checkTariffFiles(named ? std::vector{path} : std::vector<std::string>{},
                                     {.output = {.charset = utf8 ? &tirmo::common::utf8Charset()
                                                                 : &tirmo::common::asciiCharset()}},
                                     out, err);
  check(status == (programReads() ? 0 : 1), "the checker's verdict is not the program's");
  check(!out.text.empty() && err.text.empty(), "the checker reported nothing, or as an error");
  if (!(utf8 ? tirmo::fuzz::validUtf8(out.text) : tirmo::fuzz::ascii(out.text))) {
    std::fprintf(stderr, "%s", out.text.c_str());
    tirmo::fuzz::violated("the report is not valid UTF-8, or not ASCII where that was asked for");
  }
  checkFindings(bytes, path, utf8, status);
  return 0;
}
