#include "check/findings.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

#include "check/marker_likeness.h"
#include "check/report_text.h"
#include "common/cp437.h"
#include "screen/layout.h"
#include "tariff/parse_number.h"

namespace tirmo::check {
namespace {

using tariff::kTariffGroups;
using Kind = ReadStep::Kind;

constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kMaxMarkerHints = 3;

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

bool hasDigitOtherThanZero(std::string_view text) {
  return text.find_first_of("123456789") != std::string_view::npos;
}

std::string plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// A file name as it can be pasted into a shell command.
std::string shellWord(const std::string& name) {
  if (name.find_first_not_of(
          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._/-") ==
      std::string::npos) {
    return name;
  }
  std::string word = "'";
  for (const char c : name)
    word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

class Finder {
 public:
  Finder(const ReadRecord& record, const FileSurvey& survey, const ReportStyle& style)
      : record_(record), survey_(survey), style_(style), file_(shellWord(style.fileName)) {
    for (const ReadStep& step : record.steps) {
      if (step.kind == Kind::ValueLine) valueLineAt_.emplace(lineOf(step.offset), &step);
    }
  }

  std::vector<Problem> all() {
    lineEnds();
    encoding();
    for (const ReadStep& step : record_.steps) {
      if (step.kind == Kind::ValueLine && step.stored) valueLine(step);
    }
    readEnd();
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return std::move(problems_);
  }

 private:
  std::string q(std::string_view cp437) const { return quoted(cp437, style_.utf8); }
  int lineOf(std::uint64_t offset) const { return survey_.lineAt(offset); }
  void add(int line, bool failure, std::string text, std::vector<std::string> hints = {}) {
    problems_.push_back({line, failure, std::move(text), std::move(hints)});
  }
  std::string field(const ReadStep& step) const { return fieldName(step.group, step.value); }
  std::string marker(std::size_t group) const { return q(kTariffGroups[group].marker); }
  const ReadStep* markerStepOf(const ReadStep& value) const {
    const ReadStep* found = nullptr;
    for (const ReadStep& step : record_.steps) {
      if (&step == &value) break;
      if (step.kind == Kind::MarkerLine) found = &step;
    }
    return found;
  }

  void lineEnds() {
    if (const auto& lf = survey_.loneLineFeeds(); lf.count > 0) {
      add(lineOf(lf.first), false,
          plural(lf.count, "line ends", "lines end") +
              " in a LF alone, as Linux editors write them: tirmo ends a line only at a CR, so "
              "it reads on across them and cuts what it reads into lines of 255 characters",
          {"give the file CR LF line ends, for example: unix2dos " + file_});
    }
    if (const auto& cr = survey_.loneCarriageReturns(); cr.count > 0) {
      add(lineOf(cr.first), false,
          plural(cr.count, "line ends", "lines end") +
              " in a CR alone: tirmo reads these lines, but most other programs do not",
          {"give the file CR LF line ends, for example: perl -pi -e 's/\\r(?!\\n)/\\r\\n/g' " +
           file_});
    }
  }

  void encoding() {
    const auto first = survey_.utf8();
    if (!first) return;
    char32_t codePoint = 0;
    const std::string_view rest = survey_.bytes().substr(*first);
    const std::size_t length = common::cp437::decodeUtf8(rest, codePoint);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    const std::string letter =
        style_.utf8 ? "\"" + std::string(rest.substr(0, length)) + "\"" : name;
    add(lineOf(*first), false,
        "the file is UTF-8 text, and tirmo reads code page 437: " + letter + " is written in " +
            std::to_string(length) + " bytes, which tirmo reads as " + q(rest.substr(0, length)) +
            ", so labels show wrongly and the markers " + marker(2) + " and " + marker(3) +
            " never match",
        {"convert it: iconv -f UTF-8 -t CP437 " + file_ + " > " + file_ + ".new && mv " + file_ +
         ".new " + file_});
  }

  void valueLine(const ReadStep& step) {
    for (std::size_t group = 0; group < kTariffGroups.size(); ++group) {
      if (!step.line.starts_with(kTariffGroups[group].marker)) continue;
      const ReadStep* ownMarker = markerStepOf(step);
      add(lineOf(step.offset), false,
          field(step) + ": its value line is the marker line " + marker(group) +
              ": tirmo takes it as the value" +
              (kTariffGroups[step.group].type == tariff::FieldType::Text ? "" : ", read as 0,") +
              " and no longer as a marker",
          {"a value line seems to be missing after the marker line " +
           q(ownMarker->line.substr(0, 6)) + " of line " +
           std::to_string(lineOf(ownMarker->offset))});
      return;
    }
    if (kTariffGroups[step.group].type == tariff::FieldType::Text) {
      labelLine(step);
    } else {
      numberLine(step);
    }
  }

  void labelLine(const ReadStep& step) {
    const int line = lineOf(step.offset);
    const std::string_view bytes = survey_.bytes();
    const std::uint64_t after = step.offset + kMaxLineLength;
    if (step.line.size() == kMaxLineLength && after < bytes.size() && bytes[after] != '\r' &&
        bytes[after] != '\x1A') {
      add(line, false,
          field(step) +
              ": the line is longer than 255 characters: tirmo keeps the first 255 and "
              "reads on from there as from a new line");
    }
    if (step.line.size() > static_cast<std::size_t>(screen::kBandLabelWidth)) {
      add(line, false,
          field(step) + ": " + std::to_string(step.line.size()) +
              " characters, and the band box shows " + std::to_string(screen::kBandLabelWidth) +
              ": the rest runs over the box's edge");
    }
  }

  void numberLine(const ReadStep& step) {
    const int line = lineOf(step.offset);
    const std::string_view text = step.line;
    const std::size_t length = tariff::numberLength(text);
    const std::string_view number = trimmed(text.substr(0, length));
    const std::string_view rest = trimmed(text.substr(length));
    const std::string stored = storedNumber(record_.table, step.group, step.value);
    const bool zero = stored == "0" || stored == "-0";
    const std::string name = field(step) + ": ";
    if (trimmed(text).empty()) {
      add(line, false, name + "the value line is empty: read as 0");
    } else if (zero && number.find_first_of("0123456789") == std::string_view::npos) {
      add(line, false, name + q(text) + " is not a number: read as 0");
    } else if (zero && hasDigitOtherThanZero(number)) {
      add(line, false, name + q(text) + " is read as 0: tirmo takes no number of this form",
          {"a number has at most 18 digits, and an exponent letter (E or D) must be followed by "
           "digits; 10 to the power of more than 306 is too large"});
    } else if (!rest.empty()) {
      std::vector<std::string> hints;
      if (rest.front() == ',') {
        std::string decimal(trimmed(text));
        decimal[decimal.find(',')] = '.';
        hints.push_back("a comma ends the number: write decimals with a point, as in " +
                        q(decimal));
      } else if (std::string_view("OoIl").find(rest.front()) != std::string_view::npos) {
        hints.push_back("the letter " + q(rest.substr(0, 1)) +
                        " ends the number: was a digit meant there?");
      }
      add(line, false,
          name + "the text after the number is ignored: " + q(text) + " reads as " + stored,
          std::move(hints));
    }
  }

  void readEnd() {
    if (!record_.failure) return;
    const ReadStep& last = record_.steps.back();
    switch (*record_.failure) {
      case common::FailureNumber::InputPastEnd:
        ctrlZ();
        if (last.kind == Kind::SearchBegins) {
          markerNotFound(last);
        } else {
          endsInsideGroup(last);
        }
        return;
      case common::FailureNumber::Overflow:
        tooLarge(last);
        return;
      default:
        add(lineOf(record_.end), true, "the file cannot be read here: a read error of the medium");
        return;
    }
  }

  void ctrlZ() {
    const auto at = survey_.ctrlZ();
    if (!at) return;
    add(lineOf(*at), false,
        "a Ctrl-Z (byte 1A hex): tirmo takes it as the end of the file and reads nothing after it",
        {"remove it, for example: tr -d '\\032' < " + file_ + " > " + file_ + ".new && mv " +
         file_ + ".new " + file_});
  }

  void endsInsideGroup(const ReadStep& last) {
    const tariff::TariffGroup& group = kTariffGroups[last.group];
    const ReadStep* ownMarker = last.kind == Kind::MarkerLine ? &last : markerStepOf(last);
    const int read = last.kind == Kind::MarkerLine ? 0 : last.value + 1;
    add(lineOf(last.offset), true,
        "the file ends inside the group " + marker(last.group) + " of line " +
            std::to_string(lineOf(ownMarker->offset)) + ": it needs " +
            plural(static_cast<std::size_t>(group.valueLines), "value line", "value lines") +
            " after its marker line, and the file ends after " + std::to_string(read),
        {"the value lines must follow their marker line directly, one a line"});
  }

  void tooLarge(const ReadStep& step) {
    const bool integer = kTariffGroups[step.group].type == tariff::FieldType::Integer;
    add(lineOf(step.offset), true,
        field(step) + ": " + q(step.line) +
            (integer ? " is outside the range of a 32-bit integer (-2147483648 to 2147483647)"
                     : " is too large for a 32-bit float (at most about 3.4E38)") +
            ": tirmo fails when it stores it");
  }

  void markerNotFound(const ReadStep& search) {
    const int from = lineOf(search.offset);
    const auto ctrlZ = survey_.ctrlZ();
    const std::string to =
        ctrlZ ? "the Ctrl-Z on line " + std::to_string(lineOf(*ctrlZ)) : "the end of the file";
    const std::string what = survey_.bytes().empty() ? "the file is empty: " : "";
    add(from, true,
        what + "marker " + marker(search.group) + " not found: tirmo looked for it from line " +
            std::to_string(from) + " to " + to,
        markerHints(search, from));
  }

  // Lines that hold the marker or look like it, and why each was not taken: first those the
  // search passed over, then the nearest one before it began.
  std::vector<std::string> markerHints(const ReadStep& search, int from) const {
    const std::string_view wanted = kTariffGroups[search.group].marker;
    std::vector<std::string> after;
    std::string before;
    const auto ctrlZ = survey_.ctrlZ();
    for (int line = 1; line <= survey_.lineCount() && after.size() < kMaxMarkerHints; ++line) {
      std::string_view text = survey_.line(line);
      const std::uint64_t start = survey_.lineStart(line);
      // On the line of the Ctrl-Z, what follows it is what tirmo never reads.
      const bool afterCtrlZ = ctrlZ && *ctrlZ < start + text.size();
      if (afterCtrlZ && *ctrlZ >= start) text.remove_prefix(*ctrlZ - start + 1);
      const Likeness like = likeness(text, wanted);
      if (like == Likeness::None) continue;
      const std::string shown = "line " + std::to_string(line) + " " + q(text);
      if (const auto value = valueLineAt_.find(line); value != valueLineAt_.end()) {
        after.push_back(shown + " was taken as the value line of " + field(*value->second));
      } else if (line < from) {
        before = shown + " comes before line " + std::to_string(from) +
                 ", where the search began: the groups must come in the order " + order();
      } else if (afterCtrlZ) {
        after.push_back(shown + " comes after the Ctrl-Z");
      } else if (like == Likeness::Same) {
        after.push_back(shown +
                        " begins with the marker, but tirmo does not read it as a line's start: "
                        "see the line ends");
      } else {
        after.push_back(shown + " looks like it, but " + std::string(whyNoMarker(like)));
      }
    }
    if (!before.empty()) after.push_back(before);
    if (after.empty()) {
      after.push_back("no line looks like it; the groups must come in the order " + order() +
                      ", each marker at the start of a line and followed by its value lines");
    }
    return after;
  }

  std::string order() const {
    std::string list;
    for (std::size_t group = 0; group < kTariffGroups.size(); ++group)
      list += (group == 0 ? "" : ", ") + marker(group);
    return list;
  }

  const ReadRecord& record_;
  const FileSurvey& survey_;
  const ReportStyle& style_;
  const std::string file_;
  std::map<int, const ReadStep*> valueLineAt_;
  std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> findProblems(const ReadRecord& record, const FileSurvey& survey,
                                  const ReportStyle& style) {
  return Finder(record, survey, style).all();
}

}  // namespace tirmo::check
