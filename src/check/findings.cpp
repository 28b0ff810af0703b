/*
 * Turns the record of one tariff file's reading and the survey of its bytes into a list of
 * problems for a report, each with a line, a severity, a text and hints. The checks run one after
 * another on these same inputs and append to one list: the file as a whole first, then the marker
 * and value lines, then the point where the reading failed. The list is put in line order only at
 * the end. A separate pass makes a note of each stored value instead. Nothing here reads the file,
 * so the record and the survey must be complete beforehand.
 */
#include "check/findings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <variant>

#include "check/marker_likeness.h"
#include "check/repairs.h"
#include "check/report_text.h"
#include "common/cp437.h"
#include "messages/messages.h"
#include "tariff/parse_number.h"

namespace tirmo::check {
namespace {

using messages::translated;
using messages::translatedCount;
using tariff::FieldType;
using tariff::kTariffGroups;
using tariff::NumberForm;

// The result is a view into text and lives no longer than it. LF counts as blank because a LF
// alone does not end a line for tirmo and so can stand inside the text of one.
std::string_view trimmed(std::string_view text) {
  // Once a first character is found, find_last_not_of must find one too, so the length below
  // cannot underflow.
  const std::size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// Takes 64 bits so that line numbers, which are LineNumber, pass through without narrowing.
std::string number(std::int64_t value) {
  return std::to_string(value);
}

// Why a form parseNumber refuses is worth 0, as the report tells it.
std::string_view whyZero(NumberForm form) {
  // There is no default, so a compiler that warns about unhandled enumerators points here when a
  // form is added. The last two forms give an empty text: numberLine deals with NoDigits in its
  // own message and does not ask about Number.
  switch (form) {
    case NumberForm::TooManyDigits:
      return translated("a number has at most 18 digits, leading zeros and decimals counted");
    case NumberForm::ExponentWithoutDigits:
      return translated("an exponent letter (E or D) must be followed by digits");
    case NumberForm::ExponentTooLarge:
      return translated("an exponent of more than 324 makes a number 0");
    case NumberForm::PowerOutOfRange:
      return translated("the exponent less the number of decimals must lie within -306 to 306");
    case NumberForm::RadixTooLarge:
      return translated("a number after & is at most 65535 (&HFFFF)");
    case NumberForm::RadixWithoutDigits:
      return translated("& must be followed by digits of its radix (&H1F, &O17, &B101)");
    case NumberForm::NoDigits:
    case NumberForm::Number:
      break;
  }
  return "";
}

// The digits of a decimal number before its exponent; nothing of a number after "&", which is an
// integer.
std::string_view mantissa(std::string_view number) {
  const std::string_view digits = trimmed(number);
  if (digits.starts_with('&')) return {};
  // Without an exponent letter find_first_of gives npos and substr keeps the whole number. From
  // "0E5" only "0" is left, so the 5 is not mistaken for a digit of the value.
  return digits.substr(0, digits.find_first_of("EeDd"));
}

bool hasDigitOtherThanZero(std::string_view text) {
  return text.find_first_of("123456789") != std::string_view::npos;
}

// A line that seems meant as a comment or a heading rather than a value: it begins with a
// semicolon, a number sign or a letter.
bool readsAsComment(std::string_view text) {
  const std::string_view start = trimmed(text);
  if (start.empty()) return false;
  // The cast matters where char is signed: a byte above 127 would be negative there and could not
  // pass the 0x80 test below, which takes letters outside ASCII as letters too.
  const auto first = static_cast<unsigned char>(start.front());
  return first == ';' || first == '#' || (first >= 'A' && first <= 'Z') ||
         (first >= 'a' && first <= 'z') || first >= 0x80;
}

// Serves for one call of all(): the checks append to problems_, and all() gives the list away. It
// holds references to its inputs, which must outlive it.
class Finder {
 public:
  // The file name "-" stands for standard input, for which the repairs are worded as filters
  // rather than as commands on a file.
  Finder(const ReadRecord& record, const FileSurvey& survey, const ReportStyle& style)
      : record_(record), survey_(survey), style_(style), standardInput_(style.fileName == "-") {}

  std::vector<Problem> all() {
    lineEnds();
    encoding();
    // A search without a marker has no line to check; if the reading ended in it, readEnd tells of
    // it.
    for (const Search& search : record_.searches) {
      if (search.marker) markerLine(search);
    }
    for (const ValueStep& step : record_.values) {
      // A value that was not stored is passed over, because numberLine compares the line with what
      // the table holds. When the reading failed with Overflow, tooLarge tells of the last value
      // instead.
      if (step.stored) valueLine(step);
    }
    readEnd();
    if (record_.unreadFrom) {
      add(record_.unreadFrom->line, Severity::Warning,
          translated("the file cannot be read past here, a read error of the medium: the lines "
                     "after it are not checked"));
    }
    // Stable, so that problems of the same line keep the order in which the checks above found
    // them; changing the order of the calls changes the report.
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    // Empties the member, so a second call would not give the same list.
    return std::move(problems_);
  }

 private:
  static ReportText q(std::string_view cp437) { return ReportText::fileText(cp437); }
  void add(LineNumber line, Severity severity, ReportText text, std::vector<Hint> hints = {}) {
    problems_.push_back({line, severity, std::move(text), std::move(hints)});
  }
  static ReportText field(const ValueStep& step) { return fieldName(step.group, step.value); }
  static ReportText marker(std::size_t group) { return q(kTariffGroups[group].marker); }
  // The group must have a search in the record, since the iterator is dereferenced without a test
  // for the end.
  const Search& searchOf(std::size_t group) const {
    return *std::find_if(record_.searches.begin(), record_.searches.end(),
                         [&](const Search& search) { return search.group == group; });
  }
  // A repair: the command on the file named, or the filter for standard input; where the shell
  // has no filter for it, what to do instead. The commands are the shell's, the same in every
  // language.
  Hint repair(std::string_view onFile, std::string_view filter,
              const std::vector<RepairStep>& steps) const {
    // Several steps go into a single command. No command comes back when the shell has no filter
    // for standard input, and the hint then has to do without one.
    const auto command = repairCommand(steps, style_.fileName, style_.shell);
    if (!command) {
      return {0, translated("save standard input as a file and check that file, whose report "
                            "gives the command that repairs it")};
    }
    return {0, sentence(standardInput_ ? filter : onFile, {*command})};
  }

  void lineEnds() {
    // One problem stands for all such lines: it is placed on the first and gives the number of
    // them, so a file with Linux line ends does not fill the report.
    if (const auto& lf = survey_.loneLineFeeds(); lf.count > 0) {
      add(lf.firstLine, Severity::Warning,
          counted(lf.count,
                  translatedCount(
                      "1 line ends in a LF alone, as Linux editors end lines: tirmo ends a line "
                      "only at a CR, so it reads a LF alone as a character of the line, or passes "
                      "over it with the line end before it",
                      "{1} lines end in a LF alone, as Linux editors end lines: tirmo ends a line "
                      "only at a CR, so it reads a LF alone as a character of the line, or passes "
                      "over it with the line end before it",
                      lf.count)),
          {repair(
              translated("give the file CR LF line ends, for example: {1}"),
              translated("give the file CR LF line ends, for example by passing it through: {1}"),
              {RepairStep::CrLfLineEnds})});
    }
    // Has a repair step of its own, since the line ends to change differ from those above. A file
    // that mixes both kinds gets both problems.
    if (const auto& cr = survey_.loneCarriageReturns(); cr.count > 0) {
      add(cr.firstLine, Severity::Warning,
          counted(cr.count,
                  translatedCount(
                      "1 line ends in a CR alone: tirmo reads it, but most other programs do not",
                      "{1} lines end in a CR alone: tirmo reads these lines, but most other "
                      "programs do not",
                      cr.count)),
          {repair(
              translated("give the file CR LF line ends, for example: {1}"),
              translated("give the file CR LF line ends, for example by passing it through: {1}"),
              {RepairStep::CrLfForLoneCr})});
    }
  }

  void encoding() {
    // Empty when a byte above 127 is not part of well-formed UTF-8, and also when the file has no
    // character of more than one byte besides the mark at its start.
    const auto first = survey_.utf8();
    if (survey_.byteOrderMark()) {
      std::vector<Hint> hints;
      // With other UTF-8 characters in the file, the removal of the mark becomes a step of the
      // conversion command below, so a command for the mark alone is offered only when there is
      // nothing to convert.
      if (!first) {
        hints.push_back(repair(translated("remove it, for example: {1}"),
                               translated("remove it, for example by passing it through: {1}"),
                               {RepairStep::NoByteOrderMark}));
      }
      add(1, Severity::Warning,
          sentence(translated("the file begins with a byte-order mark (U+FEFF, the bytes EF BB "
                              "BF, as Notepad begins a UTF-8 file), which tirmo reads as the "
                              "characters {1} at the start of line 1"),
                   {q("\xEF\xBB\xBF")}),
          std::move(hints));
    }
    // The mark had to be dealt with before this return, because a file that is plain ASCII after
    // its mark has no first character.
    if (!first) return;
    std::vector<Hint> hints;
    // The survey keeps each lacking character once, at its first place, and five at most. With six
    // different ones there are five hints here and the sixth is covered by the general hint after
    // the loop.
    for (const Utf8Character& lacking : survey_.lackingInCp437()) {
      hints.push_back(
          {lacking.line,
           sentence(translated("{1} is a character that code page 437 lacks: replace it with "
                               "one that it has, or let the conversion write a look-alike"),
                    {ReportText::namedCharacter(lacking.codePoint)})});
    }
    if (survey_.moreLackingInCp437()) {
      hints.push_back({0, translated("more characters that code page 437 lacks come after these")});
    }
    // Decides both the conversion step and its wording: look-alikes are brought in only if some
    // character has no place in code page 437.
    const bool lacks = !survey_.lackingInCp437().empty();
    std::vector<RepairStep> steps;
    if (survey_.byteOrderMark()) steps.push_back(RepairStep::NoByteOrderMark);
    steps.push_back(lacks ? RepairStep::Cp437LookAlikes : RepairStep::Cp437FromUtf8);
    hints.push_back(
        lacks ? repair(translated("convert it, with a look-alike (or ?) for each character that "
                                  "code page 437 lacks, for example: {1}"),
                       translated("convert it, with a look-alike (or ?) for each character that "
                                  "code page 437 lacks, for example by passing it through: {1}"),
                       steps)
              : repair(translated("convert it, for example: {1}"),
                       translated("convert it, for example by passing it through: {1}"), steps));
    // For an ä (U+00E4), written as the bytes C3 A4, the text says 2 bytes, read as ├ñ. The
    // markers named are those of groups 2 and 3 by their index in kTariffGroups, so a change in
    // the order of that table must be followed here.
    add(first->line, Severity::Warning,
        sentence(
            translated("the file is UTF-8 text, and tirmo reads code page 437: {1} is written in "
                       "{2} bytes, which tirmo reads as {3}, so labels show wrongly and the "
                       "markers {4} and {5} never match"),
            {ReportText::character(first->codePoint), std::to_string(first->bytes.size()),
             q(first->bytes), marker(2), marker(3)}),
        std::move(hints));
  }

  void markerLine(const Search& search) {
    const ReadLine& line = *search.marker;
    // A marker read from the start of its line is the normal case. Any other start means that the
    // reading went on in the middle of a line after a cut.
    if (line.at.atLineStart()) return;
    add(line.at.line, Severity::Warning,
        sentence(translated("tirmo reads the marker line {1} from character {2} of this line on, "
                            "where it went on after it cut the line at 255 characters"),
                 {marker(search.group), number(line.at.column)}));
  }

  // Checks how the line was read before what it says, so one line can get several problems: it may
  // start in the middle of a line, be cut itself, and hold a bad value as well.
  void valueLine(const ValueStep& step) {
    const ReadLine& line = step.line;
    if (!line.at.atLineStart()) {
      add(line.at.line, Severity::Warning,
          sentence(translated("{1}: tirmo reads this value line from character {2} on, where it "
                              "went on after it cut the line at 255 characters"),
                   {field(step), number(line.at.column)}));
    }
    // When the reading goes on at the start of a line, the cut has left nothing of this line over
    // and there is nothing to tell.
    if (line.cutTo && !line.cutTo->atLineStart()) cutLine(step);
    // Every group's marker is tried, not only the next one's, since a missing value line can bring
    // up whichever marker stands there. The return in the loop keeps the same line from also being
    // reported as a bad number or a label that is too long.
    for (std::size_t group = 0; group < kTariffGroups.size(); ++group) {
      if (!tariff::isMarkerLine(line.text, kTariffGroups[group])) continue;
      add(line.at.line, Severity::Warning,
          sentence(kTariffGroups[step.group].type == FieldType::Text
                       ? translated("{1}: its value line is the marker line {2}: tirmo takes it "
                                    "as the value and no longer as a marker")
                       : translated("{1}: its value line is the marker line {2}: tirmo takes it "
                                    "as the value, read as 0, and no longer as a marker"),
                   {field(step), marker(group)}),
          {missingValueLine(step)});
      return;
    }
    if (kTariffGroups[step.group].type == FieldType::Text) {
      labelLine(step);
    } else {
      numberLine(step);
    }
  }

  // Points at the marker line of the step's own group, where the count of value lines starts,
  // rather than at the line that was taken by mistake. The search of that group must have found
  // its marker, since it is dereferenced untested.
  Hint missingValueLine(const ValueStep& step) const {
    const ReadLine& own = *searchOf(step.group).marker;
    // Quotes at most the first six characters of the marker line; substr takes less when the line
    // is shorter.
    return {own.at.line, sentence(translated("a value line seems to be missing after the marker "
                                             "line {1} of line {2}"),
                                  {q(own.text.substr(0, 6)), number(own.at.line)})};
  }

  void cutLine(const ValueStep& step) {
    const ReadLine& line = step.line;
    std::vector<Hint> hints;
    // Tells whether the reading went on before all 255 bytes were used up. For a line at offset
    // 1000 that goes on at 1254, 1254 < 1255 holds and the 255th character is read twice; at 1255
    // it is not, and the hint is left out.
    if (line.cutTo->offset < line.at.offset + tariff::kMaxLineLength) {
      hints.push_back({0, translated("its 255th character is read again as the start of the next "
                                     "line: make the line at most 254 characters long")});
    }
    add(line.at.line, Severity::Warning,
        sentence(translated("{1}: the line reaches tirmo's limit of 255 characters: tirmo keeps "
                            "the first 255 and reads on from character {2} as from a new line"),
                 {field(step), number(line.cutTo->column)}),
        std::move(hints));
  }

  void labelLine(const ValueStep& step) {
    // The text is counted as read, one byte a character as in code page 437, with blanks at its
    // end included.
    const std::size_t length = step.line.text.size();
    if (length > static_cast<std::size_t>(tariff::kBandLabelWidth)) {
      add(step.line.at.line, Severity::Warning,
          sentence(translated("{1}: {2} characters, and the band box shows {3}: the rest runs "
                              "over the box's edge"),
                   {field(step), std::to_string(length), number(tariff::kBandLabelWidth)}));
    }
  }

  // The branches go from the gravest finding to the mildest and only the first that fits is
  // reported: no text, no number, a refused form, a value lost in storing, text left over. A line
  // that is a number and nothing else reports nothing.
  void numberLine(const ValueStep& step) {
    const LineNumber line = step.line.at.line;
    const std::string_view text = step.line.text;
    const tariff::NumberScan scan = tariff::numberForm(text);
    // What follows the part that was read as the number. Blanks around it do not count, so "12  "
    // leaves nothing over.
    const std::string_view rest = trimmed(text.substr(scan.length));
    const auto stored = tariff::storedValue(record_.table, kTariffGroups[step.group], step.value);
    // Only a float or a 32-bit integer can be here, because valueLine sends the text groups to
    // labelLine; for a text value the second std::get would throw.
    const std::string storedText = std::holds_alternative<float>(stored)
                                       ? floatText(std::get<float>(stored))
                                       : std::to_string(std::get<std::int32_t>(stored));
    if (trimmed(text).empty()) {
      // An empty line gets its own message, since the likely cause is a blank line between the
      // marker and its values and not a mistyped number.
      add(line, Severity::Warning,
          sentence(translated("{1}: the value line is empty: read as 0"), {field(step)}),
          {{0, translated("the value lines follow their marker line directly, and an empty line "
                          "counts as one")}});
    } else if (scan.form == NumberForm::NoDigits) {
      std::vector<Hint> hints;
      // A line such as "; rates" suggests that the value was left out and the next line taken in
      // its place. Other text without digits, such as "-", gets no such hint.
      if (readsAsComment(text)) hints.push_back(missingValueLine(step));
      add(line, Severity::Warning,
          sentence(translated("{1}: {2} is not a number: read as 0"), {field(step), q(text)}),
          std::move(hints));
    } else if (scan.form != NumberForm::Number) {
      add(line, Severity::Warning,
          sentence(translated("{1}: {2} is read as 0: {3}"),
                   {field(step), q(text), whyZero(scan.form)}));
    } else if (std::holds_alternative<float>(stored) && std::get<float>(stored) == 0 &&
               hasDigitOtherThanZero(mantissa(text.substr(0, scan.length)))) {
      // "1E-60" comes here: it is a proper number, but the stored float is 0. "0.00" and "0E5" do
      // not, since their mantissas hold no digit but zero and 0 is just what they say.
      add(line, Severity::Warning,
          sentence(translated("{1}: {2} is too small for a 32-bit float: stored as 0"),
                   {field(step), q(text)}));
    } else if (!rest.empty()) {
      std::vector<Hint> hints;
      if (rest.front() == ',') {
        // For "1,25" the number ends after 1 and the rest is ",25"; the hint then shows "1.25".
        // The rest is a part of this text and begins with a comma, so find cannot fail.
        std::string decimal(trimmed(text));
        decimal[decimal.find(',')] = '.';
        hints.push_back(
            {0,
             sentence(translated("a comma ends the number: write decimals with a point, as in {1}"),
                      {q(decimal)})});
      } else if (std::string_view("OoIl").find(rest.front()) != std::string_view::npos) {
        // These letters are easily typed for 0 and 1: in "1O0" the number is 1 and the rest "O0",
        // and the hint names the O.
        hints.push_back(
            {0, sentence(translated("the letter {1} ends the number: was a digit meant there?"),
                         {q(rest.substr(0, 1))})});
      }
      add(line, Severity::Warning,
          sentence(translated("{1}: the text after the number is ignored: {2} reads as {3}"),
                   {field(step), q(text), storedText}),
          std::move(hints));
    }
  }

  // The failure belongs to the last entry of the record: the last search when the input ran out,
  // the last value when a number was too large. Those lists must therefore not be empty for these
  // failures.
  void readEnd() {
    if (!record_.failure) return;
    switch (*record_.failure) {
      case common::FailureNumber::InputPastEnd:
        // Comes before the error so that the cause is told as well as its effect. A Ctrl-Z is
        // reported only on this path, when the reading needed more than stood before it.
        ctrlZ();
        // Without a marker the input ran out during the search; with one, it ran out among the
        // value lines after it.
        if (!record_.searches.back().marker) {
          markerNotFound(record_.searches.back());
        } else {
          endsInsideGroup(record_.searches.back());
        }
        return;
      case common::FailureNumber::Overflow:
        tooLarge(record_.values.back());
        return;
      default:
        // Takes every other failure number, so a new kind of failure would be reported as a read
        // error until it gets a case of its own.
        add(record_.end.line, Severity::Error,
            translated("the file cannot be read here: a read error of the medium"));
        return;
    }
  }

  void ctrlZ() {
    if (!record_.ctrlZ) return;
    add(record_.ctrlZ->line, Severity::Warning,
        translated(
            "a Ctrl-Z (byte 1A hex): tirmo takes it as the end of the file and reads nothing "
            "after it"),
        {repair(translated("remove it, for example: {1}"),
                translated("remove it, for example by passing it through: {1}"),
                {RepairStep::NoCtrlZ})});
  }

  void endsInsideGroup(const Search& search) {
    const auto read = static_cast<std::size_t>(
        std::count_if(record_.values.begin(), record_.values.end(),
                      [&](const ValueStep& step) { return step.group == search.group; }));
    const LineNumber last = read == 0 ? search.marker->at.line : record_.values.back().line.at.line;
    const auto needed = static_cast<std::size_t>(kTariffGroups[search.group].valueLines);
    // The number needed fills {1} and selects singular or plural, so the list of the other
    // arguments begins at {2}.
    add(last, Severity::Error,
        counted(needed,
                translatedCount("the file ends inside the group {2} (its marker on line {3}), "
                                "which needs 1 value line after its marker line, and the file "
                                "ends after {4}",
                                "the file ends inside the group {2} (its marker on line {3}), "
                                "which needs {1} value lines after its marker line, and the file "
                                "ends after {4}",
                                needed),
                {marker(search.group), number(search.marker->at.line), std::to_string(read)}),
        {{0, translated("the value lines must follow their marker line directly, one a line")}});
  }

  // The value was not stored, so the message quotes the line as written and does not ask the
  // table.
  void tooLarge(const ValueStep& step) {
    add(step.line.at.line, Severity::Error,
        sentence(kTariffGroups[step.group].type == FieldType::Integer
                     ? translated("{1}: {2} is outside the range of a 32-bit integer "
                                  "(-2147483648 to 2147483647): tirmo fails when it stores it")
                     : translated("{1}: {2} is too large for a 32-bit float (at most about "
                                  "3.4E38): tirmo fails when it stores it"),
                 {field(step), q(step.line.text)}));
  }

  void markerNotFound(const Search& search) {
    // The error is placed where the search began, not where it ended: the marker should stand at
    // or after that line.
    const LineNumber from = search.from.line;
    ReportText text;
    // Tested first, since for a file without bytes a range of lines would tell nothing.
    if (survey_.offset() == 0) {
      text =
          sentence(translated("the file is empty: marker {1} not found"), {marker(search.group)});
    } else if (record_.ctrlZ) {
      text = sentence(
          translated("marker {1} not found: tirmo looked for it from line {2} to the Ctrl-Z on "
                     "line {3}"),
          {marker(search.group), number(from), number(record_.ctrlZ->line)});
    } else {
      text = sentence(
          translated("marker {1} not found: tirmo looked for it from line {2} to the end of the "
                     "file"),
          {marker(search.group), number(from)});
    }
    add(from, Severity::Error, std::move(text), markerHints(search));
  }

  // Lines that hold the marker or look like it, and why each was not taken: value lines that
  // look like it and the lines from where the search began, in the order of the file; then the
  // nearest one before the search.
  std::vector<Hint> markerHints(const Search& search) const {
    // Each text is kept with its place, because the order is decided by offset while the hint
    // itself carries only a line number.
    std::vector<std::pair<Place, ReportText>> found;
    for (const ValueStep& step : record_.values) {
      if (likeness(step.line.text, kTariffGroups[search.group]) == Likeness::None) continue;
      found.emplace_back(step.line.at,
                         sentence(translated("{1} was taken as the value line of {2}"),
                                  {q(step.line.text), field(step)}));
    }
    // The record holds these lines for each group separately; the likeness is worked out again
    // here to choose the wording.
    for (const LookAlike& line : record_.fromSearch[search.group]) {
      const Likeness like = likeness(line.text, kTariffGroups[search.group]);
      ReportText text;
      // Goes before the likeness: even an exact marker after the Ctrl-Z was not read, and its
      // place is the reason, not its spelling.
      if (record_.ctrlZ && line.at.offset > record_.ctrlZ->offset) {
        text = sentence(translated("{1} comes after the Ctrl-Z"), {q(line.text)});
      } else if (like == Likeness::Same) {
        // The survey counts lines as an editor does, so a marker after a LF alone begins a line
        // there but stands inside one for tirmo.
        text = sentence(
            translated("{1} begins with the marker, but tirmo does not read it as a line's start: "
                       "see the line ends"),
            {q(line.text)});
      } else {
        text =
            sentence(translated("{1} looks like it, but {2}"), {q(line.text), whyNoMarker(like)});
      }
      found.emplace_back(line.at, std::move(text));
    }
    // The value lines were all added first, though they may stand among the other lines; without
    // the sort the limit below would not keep the earliest ones.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first.offset < b.first.offset; });
    std::vector<Hint> hints;
    for (auto& [at, text] : found) {
      if (hints.size() == kLookAlikesKept) break;
      hints.push_back({at.line, std::move(text)});
    }
    // Added after the limit and the sort, so it is told even when the list is full and stands last
    // although its line comes earlier in the file.
    if (const auto& before = record_.lastBefore[search.group]) {
      hints.push_back(
          {before->at.line,
           sentence(translated("{1} comes before line {2}, where the search began: the groups "
                               "must come in the order {3}"),
                    {q(before->text), number(search.from.line), order()})});
    }
    // Gives the reader the rule itself when there is no line to point at, so the error does not
    // stand without a hint.
    if (hints.empty()) {
      hints.push_back({0, sentence(translated("no line looks like it; the groups must come in the "
                                              "order {1}, each marker at the start of a line and "
                                              "followed by its value lines"),
                                   {order()})});
    }
    return hints;
  }

  // Joins the markers in the order of kTariffGroups, with a comma before each but the first, so
  // the text follows the table when that changes.
  static ReportText order() {
    ReportText list;
    for (std::size_t group = 0; group < kTariffGroups.size(); ++group)
      list += (group == 0 ? ReportText() : ReportText(", ")) + marker(group);
    return list;
  }

  const ReadRecord& record_;
  const FileSurvey& survey_;
  const ReportStyle& style_;
  const bool standardInput_;
  // In the order found until all() sorts it.
  std::vector<Problem> problems_;
};

}  // namespace

// Value counts from 0 and the text from 1: value 2 of a group with several lines is shown as value
// 3, with [3] after the field's name. A group with one value line has no number in its name. The
// group must be an index of kTariffGroups.
ReportText fieldName(std::size_t group, int value) {
  const tariff::TariffGroup& at = kTariffGroups[group];
  const ReportText marker = ReportText::fileText(at.marker);
  // TRANSLATORS: {1} is a marker as the file writes it, in quotes ('# vain'), {2} the program's
  // name for the field. The name stands first in many messages, before a colon.
  if (at.valueLines == 1) return sentence(translated("{1} value ({2})"), {marker, at.field});
  // TRANSLATORS: {1} is a marker in quotes, {2} the place of the value under it (1 is the first
  // line after the marker line), {3} the program's name for the field.
  return sentence(translated("{1} value {2} ({3}[{2}])"), {marker, number(value + 1), at.field});
}

// The record and the survey must come from the same file, and the survey must be finished, or a
// character broken off at the end would still pass as UTF-8.
std::vector<Problem> findProblems(const ReadRecord& record, const FileSurvey& survey,
                                  const ReportStyle& style) {
  return Finder(record, survey, style).all();
}

// The notes come in the order the values were read and are not sorted.
std::vector<Problem> fieldNotes(const ReadRecord& record) {
  std::vector<Problem> notes;
  for (const ValueStep& step : record.values) {
    // The table holds no value from this line, so there is nothing to show.
    if (!step.stored) continue;
    const ReportText name = fieldName(step.group, step.value);
    const ReportText text = ReportText::fileText(step.line.text);
    const auto stored = tariff::storedValue(record.table, kTariffGroups[step.group], step.value);
    ReportText note;
    if (std::holds_alternative<std::string_view>(stored)) {
      // For a text field the line itself is shown as the value, so there is no second part. The
      // pattern has no words and needs no translation.
      note = sentence("{1}: {2}", {name, text});
    } else {
      const std::string value = std::holds_alternative<float>(stored)
                                    ? floatText(std::get<float>(stored))
                                    : std::to_string(std::get<std::int32_t>(stored));
      // TRANSLATORS: a field, its value as stored, and the text of the line it is read from.
      note = sentence(translated("{1}: {2}, from {3}"), {name, value, text});
    }
    notes.push_back({step.line.at.line, Severity::Note, std::move(note), {}});
  }
  return notes;
}

}  // namespace tirmo::check
